/*
 * Hands each collider to WheelRotation::hold_traffic_car, with true while it stays and false when
 * it leaves; nothing is filtered here.
 */
#include "game/level/BackTrigger.h"

#include "engine/reflect/registry.h"
#include "game/actors/WheelRotation.h"

void BackTrigger::on_trigger_stay(engine::Collider& other) {
  WheelRotation::hold_traffic_car(other, true);
}

void BackTrigger::on_trigger_exit(engine::Collider& other) {
  WheelRotation::hold_traffic_car(other, false);
}

REGISTER_COMPONENT(BackTrigger, "BackTrigger") {}
