#include "game/level/TimeController.h"

#include "engine/reflect/registry.h"

bool TimeController::isGamePaused = false;
bool TimeController::isTimeOver = false;
std::shared_ptr<TimeController> TimeController::instance;

REGISTER_COMPONENT(TimeController, "TimeController") {
  t.static_field("isGamePaused", &TimeController::isGamePaused);
  t.static_field("isTimeOver", &TimeController::isTimeOver);
  t.instance_field("instance", &TimeController::instance);
}
