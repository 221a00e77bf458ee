/*
 * Turns presses and drags on the bar into a value and writes the handle's anchors from value and
 * size. Pointer input goes through set_value, which stores and redraws by way of
 * set_value_without_notify, then tells the linked scroll view and after it the listeners. Pixels
 * are measured along the track, the rect the handle moves in, with the handle's own length taken
 * off.
 */
#include "engine/ui/scrollbar.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Scrollbar::set_value(float value) {
  const float before = this->value();
  set_value_without_notify(value);
  // Compares stored values, not the argument: a drag that leaves the value where it was tells
  // nobody.
  if (this->value() == before) return;
  if (ScrollRect* view = linked()) view->scrollbar_moved(*this);
  on_value_changed.invoke(this->value());
}

void Scrollbar::set_value_without_notify(float value) {
  value_.set(value);
  update_visuals();
}

void Scrollbar::set_size(float size) {
  size_.set(size);
  update_visuals();
}

float Scrollbar::travel() const {
  // Zero without an object or when the handle fills the track; drag then does nothing. A 200 pixel
  // track with size 0.2 leaves 160 pixels.
  if (!game_object()) return 0.0f;
  const Rect track = track_rect(handle_rect.get(), *game_object(), ui_screen_size());
  return track.size[axis_of(direction)] * (1.0f - size());
}

// A press beside the handle jumps the handle's centre to the pointer.
void Scrollbar::pointer_down(const PointerEvent& e) {
  Selectable::pointer_down(e);
  if (!usable() || !game_object()) return;
  const RectTransform* handle = handle_rect.get();
  // A press on the handle keeps the value, so a drag starts from there without a jump.
  if (handle && handle->screen_rect().contains(e.position)) return;
  const Rect track = track_rect(handle, *game_object(), ui_screen_size());
  const int axis = axis_of(direction);
  // Both divisions below need a track with length and a handle shorter than it.
  if (track.size[axis] <= 0.0f || size() >= 1.0f) return;
  float along = (e.position[axis] - track.min[axis]) / track.size[axis];
  if (reversed(direction)) along = 1.0f - along;
  // The handle starts at value * (1 - size) and its centre lies half a size further on; this
  // solves that for value. With size 0.2, a press at 0.7 gives (0.7 - 0.1) / 0.8 = 0.75.
  set_value((along - size() * 0.5f) / (1.0f - size()));
}

void Scrollbar::drag(const PointerEvent& e) {
  const float room = travel();
  if (!usable() || room <= 0.0f) return;
  // Dividing by the free travel keeps the handle under the pointer: 16 of 160 pixels change the
  // value by 0.1.
  const float moved = e.delta[axis_of(direction)] / room;
  set_value(value() + (reversed(direction) ? -moved : moved));
}

void Scrollbar::update_visuals() {
  RectTransform* handle = handle_rect.get();
  if (!handle) return;
  const int axis = axis_of(direction);
  const float start = value() * (1.0f - size());
  // Reversed bars count from the far end: value 0 with size 0.2 spans 0.8 to 1.
  const float lo = reversed(direction) ? 1.0f - start - size() : start;
  handle->anchor_min[axis] = lo;
  handle->anchor_max[axis] = lo + size();
}

void Scrollbar::describe(TypeBuilder<Scrollbar>& t) {
  describe_selectable(t);
  t.field("direction", &Scrollbar::direction)
      .field("handle_rect", &Scrollbar::handle_rect)
      .field("on_value_changed", &Scrollbar::on_value_changed)
      .field("value", &Scrollbar::value_)
      .field("size", &Scrollbar::size_)
      .method("set_value", &Scrollbar::set_value);
}

REGISTER_COMPONENT(Scrollbar, "Scrollbar") {
  Scrollbar::describe(t);
}

}  // namespace engine
