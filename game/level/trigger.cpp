/*
 * Sorts contacts by what entered: the tags "water" and "dry" reach the bus through
 * collision_manager::instance, while stay and exit contacts go to WheelRotation, which is told to
 * hold on every stay step and to let go on exit.
 */
#include "game/level/trigger.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/reflect/registry.h"
#include "game/actors/WheelRotation.h"
#include "game/level/collision_manager.h"

void trigger::on_trigger_enter(engine::Collider& other) {
  const std::string& tag = other.game_object()->tag;
  collision_manager* bus = collision_manager::instance.get();
  if (!bus) return;
  if (tag == "water") bus->use_water_tyres(true);
  if (tag == "dry") bus->use_water_tyres(false);
}

void trigger::on_trigger_stay(engine::Collider& other) {
  WheelRotation::hold_traffic_car(other, true);
}

void trigger::on_trigger_exit(engine::Collider& other) {
  WheelRotation::hold_traffic_car(other, false);
}

REGISTER_COMPONENT(trigger, "trigger") {}
