#pragma once
// The panel shown over a loading screen while an ad may come up; it hides
// itself 2.5 s (scaled) after each activation.
#include "engine/core/component.h"

class Loadingads : public engine::Component {
 public:
  void on_enable() override;
  void of();
};
