/*
 * Deactivates the objects listed in popups on each enable, passing over references that resolve to
 * null.
 */
#include "game/actors/Popupsown.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

void Popupsown::on_enable() {
  for (const auto& popup : popups)
    if (engine::GameObject* p = popup.get()) p->set_active(false);
}

REGISTER_COMPONENT(Popupsown, "Popupsown") {
  t.field("popups", &Popupsown::popups);
}
