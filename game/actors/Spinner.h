#pragma once
// A showcase object the player spins by dragging the pointer sideways.
#include "engine/core/component.h"

class Spinner : public engine::Component {
 public:
  void update() override;

 private:
  float f_lastX = 0.0f;  // the negated movement of the last held frame
  float f_difX = 0.0f;
};
