#pragma once
// Slides the main texture of its renderer's first material after every frame
// (water, lava, a sign's running lights).
#include <glm/glm.hpp>

#include "engine/core/component.h"

class Animationtexture : public engine::Component {
 public:
  glm::vec2 Animationspeed{-0.5f, 0.0f};  // texture units per second

  void late_update() override;

 private:
  glm::vec2 uvOffset{0.0f};
};
