#pragma once
// Copies the spin of a wheel onto a second model of it.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class wheel_rotation_jugar : public engine::Component {
 public:
  engine::Ref<engine::GameObject> wheel_;

  void update() override;
};
