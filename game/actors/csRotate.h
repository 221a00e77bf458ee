#pragma once
// Turns its object about its own axes by a fixed amount every frame.
#include "engine/core/component.h"

class csRotate : public engine::Component {
 public:
  // Degrees per frame, not per second.
  float XRotateSpeed = 0.0f;
  float YRotateSpeed = 0.0f;
  float ZRotateSpeed = 0.0f;

  void update() override;
};
