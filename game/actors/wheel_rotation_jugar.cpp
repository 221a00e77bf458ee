/*
 * Overwrites this object's local rotation with that of wheel_ each frame; position is untouched,
 * and an unset reference changes nothing.
 */
#include "game/actors/wheel_rotation_jugar.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

void wheel_rotation_jugar::update() {
  if (engine::GameObject* wheel = wheel_.get())
    transform().set_local_rotation(wheel->transform().local_rotation());
}

REGISTER_COMPONENT(wheel_rotation_jugar, "wheel_rotation_jugar") {
  t.field("wheel_", &wheel_rotation_jugar::wheel_);
}
