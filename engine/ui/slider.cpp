/*
 * Keeps a number within a range, sets it from the pointer and places the fill and handle to match.
 * A press or drag becomes a fraction of the track, then a value through set_normalized_value and
 * set_value, which constrains it, redraws and calls the listeners on a change. Reading value()
 * constrains again, so a range altered later takes effect without a write.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/unit_interval.h"

namespace engine {
float Slider::constrain(float value) const {
  // The ends may be given in either order, while std::clamp needs lo <= hi. NaN would pass through
  // the clamp, so it becomes the lower end.
  const float lo = std::min(min_value, max_value);
  const float hi = std::max(min_value, max_value);
  const float v = std::clamp(std::isnan(value) ? lo : value, lo, hi);
  return whole_numbers ? std::round(v) : v;
}

void Slider::set_value(float value) {
  const float before = this->value();
  set_value_without_notify(value);
  // With whole_numbers, moving from 2.1 to 2.3 reads as 2 both times and calls nobody.
  if (this->value() != before) on_value_changed.invoke(this->value());
}

void Slider::set_value_without_notify(float value) {
  value_ = constrain(value);
  update_visuals();
}

float Slider::normalized_value() const {
  // Equal ends would divide by zero.
  if (max_value == min_value) return 0.0f;
  // Works for swapped ends too: from 10 to 0, value 7.5 gives -2.5 / -10 = 0.25.
  return clamp01((value() - min_value) / (max_value - min_value));
}

void Slider::set_normalized_value(float fraction) {
  set_value(min_value + (max_value - min_value) * clamp01(fraction));
}

// Scene data may set the value before the range, so it is brought in range once loaded.
void Slider::on_enable() {
  // Set without notifying, so enabling the slider calls no listeners.
  set_value_without_notify(value_);
}

void Slider::pointer_down(const PointerEvent& e) {
  Selectable::pointer_down(e);
  if (usable()) set_from_pointer(e.position);
}

void Slider::drag(const PointerEvent& e) {
  if (usable()) set_from_pointer(e.position);
}

Rect Slider::track_rect() const {
  // The handle's parent decides the track, then the fill's; with neither, the slider's own rect
  // does.
  const RectTransform* part = handle_rect ? handle_rect.get() : fill_rect.get();
  return game_object() ? engine::track_rect(part, *game_object(), ui_screen_size()) : Rect{};
}

void Slider::set_from_pointer(glm::vec2 position) {
  const Rect track = track_rect();
  const int axis = axis_of(direction);
  // An object under no canvas has an empty rect, which would divide by zero here.
  if (track.size[axis] <= 0.0f) return;
  const float along = clamp01((position[axis] - track.min[axis]) / track.size[axis]);
  set_normalized_value(reversed(direction) ? 1.0f - along : along);
}

void Slider::update_visuals() {
  const int axis = axis_of(direction);
  const float n = normalized_value();
  // At n 0.25 a reversed slider has its end at 0.75: the fill spans 0.75 to 1 and the handle sits
  // at 0.75.
  const float end = reversed(direction) ? 1.0f - n : n;
  if (RectTransform* fill = fill_rect.get()) {
    fill->anchor_min[axis] = reversed(direction) ? end : 0.0f;
    fill->anchor_max[axis] = reversed(direction) ? 1.0f : end;
  }
  // Both anchors meet in one point, so the handle's length comes from its size_delta and doesn't
  // stretch.
  if (RectTransform* handle = handle_rect.get())
    handle->anchor_min[axis] = handle->anchor_max[axis] = end;
}

void Slider::describe(TypeBuilder<Slider>& t) {
  describe_selectable(t);
  t.field("min_value", &Slider::min_value)
      .field("max_value", &Slider::max_value)
      .field("whole_numbers", &Slider::whole_numbers)
      .field("direction", &Slider::direction)
      .field("fill_rect", &Slider::fill_rect)
      .field("handle_rect", &Slider::handle_rect)
      .field("on_value_changed", &Slider::on_value_changed)
      .field("value", &Slider::value_)
      .method("set_value", &Slider::set_value);
}

REGISTER_COMPONENT(Slider, "Slider") {
  Slider::describe(t);
}

}  // namespace engine
