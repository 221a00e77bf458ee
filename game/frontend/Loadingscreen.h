#pragma once
// A panel that hides itself 5 s (scaled) after each activation.
#include "engine/core/component.h"

class Loadingscreen : public engine::Component {
 public:
  void on_enable() override;
  void of();
};
