/*
 * Each enabling queues a call of the method registered as "of", which deactivates the object.
 */
#include "game/frontend/Loadingads.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

void Loadingads::on_enable() {
  invoke("of", 2.5f);
}

void Loadingads::of() {
  game_object()->set_active(false);
}

REGISTER_COMPONENT(Loadingads, "Loadingads") {
  t.method("of", &Loadingads::of);
}
