/*
 * While a bus is set, update turns the object about a vertical axis through it by value_ times the
 * frame time: 30 over half a second gives 15 degrees.
 */
#include "game/camera/look_arround.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"

void look_arround::update() {
  engine::GameObject* b = bus.get();
  if (!b) return;
  transform().rotate_around(b->transform().position(), {0.0f, 1.0f, 0.0f},
                            value_ * engine::Time::delta_time());
}

REGISTER_COMPONENT(look_arround, "look_arround") {
  t.field("bus", &look_arround::bus).field("value_", &look_arround::value_);
}
