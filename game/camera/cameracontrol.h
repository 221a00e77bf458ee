#pragma once
// Glides its object toward a target plus a world offset, closing a fixed share
// of the remaining distance every frame.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class cameracontrol : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> target;  // only the first is followed
  float smoothSpeed = 0.1f;                             // share of the way per frame
  glm::vec3 offSet{0.0f};

  void update() override;
};
