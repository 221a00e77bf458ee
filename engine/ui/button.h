#pragma once
// A push button: a press and release on it (or press() from a QA script)
// calls on_click.
#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable {
 public:
  UiEvent on_click;

  // Calls on_click when usable; returns the bindings that failed.
  std::vector<std::string> click();

  void pointer_click(const PointerEvent&) override { click(); }

  static void describe(TypeBuilder<Button>& t);
};

}  // namespace engine
