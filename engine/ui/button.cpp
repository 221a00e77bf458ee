/*
 * Turns a click into on_click's bindings and registers the button's fields on top of the shared
 * selectable ones.
 */
#include "engine/ui/button.h"

#include "engine/reflect/registry.h"

namespace engine {

std::vector<std::string> Button::click() {
  // An unusable button also returns an empty list, so empty does not prove that on_click ran.
  if (!usable()) return {};
  return on_click.invoke();
}

void Button::describe(TypeBuilder<Button>& t) {
  describe_selectable(t);
  t.field("on_click", &Button::on_click).field("cancel", &Button::cancel);
}

REGISTER_COMPONENT(Button, "Button") {
  Button::describe(t);
}

}  // namespace engine
