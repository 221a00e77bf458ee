/*
 * Each activation schedules a() by name, and a() walks a short list of objects and their new
 * states, so a missing m leaves m2 and mm as they are.
 */
#include "game/frontend/onsssss.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

void onsssss::on_enable() {
  invoke("a", 5.0f);
}

void onsssss::a() {
  // In this order; a missing object ends the swap there.
  const std::pair<engine::GameObject*, bool> steps[] = {
      {m.get(), true}, {m2.get(), false}, {mm.get(), false}};
  for (const auto& [object, active] : steps) {
    if (!object) return;
    object->set_active(active);
  }
}

REGISTER_COMPONENT(onsssss, "onsssss") {
  t.field("m", &onsssss::m).field("mm", &onsssss::mm).field("m2", &onsssss::m2);
  t.method("a", &onsssss::a);
}
