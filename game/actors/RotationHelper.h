#pragma once
// Turns its object endlessly about its own x axis: `rotation` degrees every
// `duration` seconds, each turn starting again from the starting rotation.
#include "engine/core/component.h"

class RotationHelper : public engine::Component {
 public:
  float duration = 1.0f;
  int rotation = 0;  // degrees

  void start() override;
};
