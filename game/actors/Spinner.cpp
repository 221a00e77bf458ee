/*
 * Turns the object about y while button 0 is held; the frame of the press only clears f_difX.
 */
#include "game/actors/Spinner.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/reflect/registry.h"

void Spinner::update() {
  if (engine::Input::get_mouse_button_down(0)) {
    f_difX = 0.0f;
    return;
  }
  if (!engine::Input::get_mouse_button(0)) return;
  const float a = engine::Input::get_axis("Mouse X");
  // As f_lastX is the previous movement negated, the turn is minus the sum of both: movements of
  // 1, then 2, give -3 degrees.
  f_difX = std::abs(f_lastX - a);
  if (f_lastX < a) transform().rotate({0.0f, -f_difX, 0.0f});
  if (f_lastX > a) transform().rotate({0.0f, f_difX, 0.0f});
  f_lastX = -a;
}

REGISTER_COMPONENT(Spinner, "Spinner") {}
