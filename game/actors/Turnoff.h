#pragma once
// Hides its object 3 s after each activation.
#include "engine/core/component.h"

class Turnoff : public engine::Component {
 public:
  void off();

  void on_enable() override;
};
