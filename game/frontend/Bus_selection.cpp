#include "game/frontend/Bus_selection.h"

#include "engine/reflect/registry.h"

int Bus_selection::counter = 0;

REGISTER_COMPONENT(Bus_selection, "Bus_selection") {
  t.static_field("counter", &Bus_selection::counter);
}
