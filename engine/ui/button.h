#pragma once
// A push button: a press and release on it (or press() from a QA script)
// calls on_click. A cancel button is also pressed by Escape or the gamepad's
// B while it is shown: a screen's Back or Close.
#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable {
 public:
  UiEvent on_click;
  bool cancel = false;

  // Calls on_click when usable; returns the bindings that failed.
  std::vector<std::string> click();

  void pointer_click(const PointerEvent&) override { click(); }

  static void describe(TypeBuilder<Button>& t);
};

}  // namespace engine
