/*
 * Each enable schedules off by the name it is registered under, and off deactivates the object.
 */
#include "game/actors/Turnoff.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace {
constexpr float kShownSeconds = 3.0f;
}

void Turnoff::on_enable() {
  invoke("off", kShownSeconds);
}

void Turnoff::off() {
  game_object()->set_active(false);
}

REGISTER_COMPONENT(Turnoff, "Turnoff") {
  t.method("off", &Turnoff::off);
}
