/*
 * Hides arrow_off before showing arrow_on, so an arrow in both lists ends up visible. The trigger
 * stays armed, and each new entry applies the same switch.
 */
#include "game/level/for_arrows.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/reflect/registry.h"
#include "game/level/level_links.h"

void for_arrows::on_trigger_enter(engine::Collider& other) {
  if (other.game_object()->tag != "Player") return;
  for (const auto& arrow : arrow_off) level::set_active(arrow, false);
  for (const auto& arrow : arrow_on) level::set_active(arrow, true);
}

REGISTER_COMPONENT(for_arrows, "for_arrows") {
  t.field("arrow_on", &for_arrows::arrow_on).field("arrow_off", &for_arrows::arrow_off);
}
