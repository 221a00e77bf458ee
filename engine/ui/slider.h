#pragma once
// A value between min_value and max_value set by dragging along the slider.
// The value is kept within the range (and whole when whole_numbers) whatever
// writes it; each change calls on_value_changed with the new value for
// bindings to float methods. The fill rect is stretched and the handle
// placed by their anchors, so the renderer only draws rects.
#include "engine/core/ref.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_direction.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Slider : public Selectable {
 public:
  float min_value = 0.0f;
  float max_value = 1.0f;
  bool whole_numbers = false;
  UiDirection direction = UiDirection::left_to_right;
  Ref<RectTransform> fill_rect;
  Ref<RectTransform> handle_rect;
  UiEvent on_value_changed;

  float value() const { return constrain(value_); }
  void set_value(float value);
  void set_value_without_notify(float value);
  // 0 at min_value, 1 at max_value.
  float normalized_value() const;
  void set_normalized_value(float fraction);

  bool takes_drag() const override { return true; }
  bool drags_at_once() const override { return true; }
  void pointer_down(const PointerEvent& e) override;
  void drag(const PointerEvent& e) override;
  void on_enable() override;

  static void describe(TypeBuilder<Slider>& t);

 private:
  float constrain(float value) const;
  void set_from_pointer(glm::vec2 position);
  Rect track_rect() const;
  void update_visuals();

  float value_ = 0.0f;
};

}  // namespace engine
