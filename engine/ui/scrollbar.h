#pragma once
// A scroll bar: a handle of `size` (a fraction of the track) at `value` 0..1
// along it. Linked to a scroll view, it follows the view's content and moves
// it when dragged. Each change made by the player or by set_value calls
// on_value_changed with the new value.
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_direction.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/unit_interval.h"

namespace engine {

class ScrollRect;

class Scrollbar : public Selectable {
 public:
  UiDirection direction = UiDirection::left_to_right;
  Ref<RectTransform> handle_rect;  // its anchors are set from value and size
  UiEvent on_value_changed;

  float value() const { return value_.get(); }
  void set_value(float value);
  void set_value_without_notify(float value);
  float size() const { return size_.get(); }
  void set_size(float size);

  // Set by a scroll view that shows this bar; a moved bar moves that view.
  void link(ScrollRect* scroll_rect) { linked_.reset(scroll_rect); }
  ScrollRect* linked() const { return linked_.get(); }

  bool takes_drag() const override { return true; }
  bool drags_at_once() const override { return true; }
  void pointer_down(const PointerEvent& e) override;
  void drag(const PointerEvent& e) override;
  void on_enable() override { update_visuals(); }

  static void describe(TypeBuilder<Scrollbar>& t);

 private:
  // Where the handle may travel, in pixels along the bar's axis.
  float travel() const;
  void update_visuals();

  UnitInterval value_;
  UnitInterval size_{0.2f};
  Ref<ScrollRect> linked_;
};

}  // namespace engine
