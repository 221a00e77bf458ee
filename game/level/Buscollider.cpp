/*
 * Any collider that enters fails the level through its Game_Manager; without one nothing happens.
 */
#include "game/level/Buscollider.h"

#include "engine/reflect/registry.h"
#include "game/level/Game_Manager.h"
#include "game/level/level_links.h"

void Buscollider::on_trigger_enter(engine::Collider& /*other*/) {
  if (Game_Manager* gm = level::controller()) gm->level_fail();
}

REGISTER_COMPONENT(Buscollider, "Buscollider") {}
