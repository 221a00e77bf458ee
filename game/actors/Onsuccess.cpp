/*
 * Reads the stored total anew on each enable and writes it as plain digits into the label, if one
 * is set.
 */
#include "game/actors/Onsuccess.h"

#include <string>

#include "engine/reflect/registry.h"
#include "engine/ui/text.h"
#include "game/core/progress_keys.h"

void Onsuccess::on_enable() {
  if (engine::Text* label = T.get()) label->set_text(std::to_string(game::read_pref("TotalCash")));
}

REGISTER_COMPONENT(Onsuccess, "Onsuccess") {
  t.field("T", &Onsuccess::T);
}
