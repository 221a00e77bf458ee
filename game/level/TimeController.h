#pragma once
// The level countdown.
#include <memory>

#include "engine/core/component.h"

class TimeController : public engine::Component {
 public:
  // While true the countdown stands still (scripted moments, the pause).
  static bool isGamePaused;
  // The countdown ran out and the level was failed once.
  static bool isTimeOver;
  static std::shared_ptr<TimeController> instance;
};
