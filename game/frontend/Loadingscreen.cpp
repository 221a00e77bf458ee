/*
 * Enabling queues a named call; when it comes, the whole object goes inactive, not just this
 * component.
 */
#include "game/frontend/Loadingscreen.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

void Loadingscreen::on_enable() {
  invoke("of", 5.0f);
}

void Loadingscreen::of() {
  game_object()->set_active(false);
}

REGISTER_COMPONENT(Loadingscreen, "Loadingscreen") {
  t.method("of", &Loadingscreen::of);
}
