/*
 * Activates the object P refers to on each enable; an empty reference is skipped.
 */
#include "game/actors/Ondisabb.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

void Ondisabb::on_enable() {
  if (engine::GameObject* p = P.get()) p->set_active(true);
}

REGISTER_COMPONENT(Ondisabb, "Ondisabb") {
  t.field("P", &Ondisabb::P);
}
