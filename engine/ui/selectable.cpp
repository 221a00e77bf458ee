/*
 * Picks the element's current state from its usability and its held and hovered flags, and maps
 * that state to a tint.
 */
#include "engine/ui/selectable.h"

namespace engine {

SelectionState Selectable::state() const {
  // The order ranks the states: an unusable element shows disabled even while held, and pressed
  // wins over hovered.
  if (!usable()) return SelectionState::disabled;
  if (held_) return SelectionState::pressed;
  return hovered_ ? SelectionState::hovered : SelectionState::normal;
}

glm::vec4 Selectable::state_colour() const {
  switch (state()) {
    case SelectionState::normal:
      return normal_colour;
    case SelectionState::hovered:
      return hovered_colour;
    case SelectionState::pressed:
      return pressed_colour;
    case SelectionState::disabled:
      return disabled_colour;
  }
  return normal_colour;
}

}  // namespace engine
