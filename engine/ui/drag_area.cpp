/*
 * Turns the UI's drag calls into readable state and overridable hooks. State is updated before the
 * hook runs, so a hook that queries the area sees the current movement.
 */
#include "engine/ui/drag_area.h"

#include "engine/reflect/registry.h"
#include "engine/time/clock.h"

namespace engine {

glm::vec2 DragArea::frame_delta() const {
  return frame_ == Time::frame_count() ? frame_delta_ : glm::vec2(0.0f);
}

void DragArea::begin_drag(const PointerEvent& e) {
  dragging_ = true;
  drag_began(e);
}

void DragArea::drag(const PointerEvent& e) {
  const unsigned long long now = Time::frame_count();
  // Several moves in one frame add up: 3 and then 4 pixels give 7. The first move of a later frame
  // starts again from zero.
  frame_delta_ = (frame_ == now ? frame_delta_ : glm::vec2(0.0f)) + e.delta;
  frame_ = now;
  last_delta_ = e.delta;
  dragged(e);
}

void DragArea::end_drag(const PointerEvent& e) {
  dragging_ = false;
  drag_ended(e);
}

REGISTER_COMPONENT(DragArea, "DragArea") {}

}  // namespace engine
