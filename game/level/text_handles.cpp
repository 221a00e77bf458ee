#include "game/level/text_handles.h"

#include "engine/reflect/registry.h"

int text_handles::old_level = 0;

REGISTER_COMPONENT(text_handles, "text_handles") {
  t.static_field("old_level", &text_handles::old_level);
}
