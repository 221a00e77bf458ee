#pragma once
// A passenger getting off at a stop: aboard (hidden) until the bus stands at the
// stop with a door open, then it steps down from the doorway nearest its spot and
// walks to that spot on the pavement, where it stays.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class Alighting : public engine::Component {
 public:
  engine::Ref<engine::GameObject> rider;  // the figure, hidden while aboard
  glm::vec3 spot{0.0f};                   // where it walks to, in this object's space
  float reach = 16.0f;                    // m: a door this near is the bus at this stop
  float speed = 1.4f;                     // m/s, walking

  bool off() const { return off_; }

  void update() override;

 private:
  bool off_ = false;
};
