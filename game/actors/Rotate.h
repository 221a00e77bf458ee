#pragma once
// Spins its object about the vertical at 100 degrees per second.
#include <glm/glm.hpp>

#include "engine/core/component.h"

class Rotate : public engine::Component {
 public:
  void start() override;
  void update() override;

 private:
  glm::vec3 angle{0.0f};
};
