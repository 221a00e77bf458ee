#pragma once
// A scroll view: content larger than the viewport, moved by dragging or by
// setting the normalised position. Per axis 0 shows the content's left
// (bottom) edge and 1 its right (top) edge; positions are kept within 0..1
// and the content stops where it is let go (no inertia). The position is
// read from where the content is, so moving or resizing the content moves
// it too. Linked scroll bars follow the content and move it when dragged.
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Scrollbar;

class ScrollRect : public PointerTarget {
 public:
  Ref<GameObject> content;   // needs a RectTransform to be moved
  Ref<GameObject> viewport;  // none: this element
  bool horizontal = true;
  bool vertical = true;
  Ref<Scrollbar> horizontal_scrollbar;
  Ref<Scrollbar> vertical_scrollbar;
  UiEvent on_value_changed;

  glm::vec2 normalized_position() const;
  void set_normalized_position(glm::vec2 position);
  float horizontal_normalized_position() const { return normalized_position().x; }
  void set_horizontal_normalized_position(float position) { set_axis(0, position); }
  float vertical_normalized_position() const { return normalized_position().y; }
  void set_vertical_normalized_position(float position) { set_axis(1, position); }

  // Scrolls just far enough that the element (inside the content) shows whole.
  void reveal(const GameObject& element);

  // Called by a linked scroll bar the player moved.
  void scrollbar_moved(Scrollbar& bar);

  bool takes_drag() const override { return true; }
  void drag(const PointerEvent& e) override;
  void on_enable() override;

 private:
  struct Extent {
    Rect content;
    Rect view;
    glm::vec2 content_parent_scale;  // pixels per unit of the content's anchored position
  };
  std::optional<Extent> extent() const;
  // Sets one axis (0 x, 1 y) within 0..1; false when the content cannot move on it.
  bool move_axis(int axis, float position);
  void set_axis(int axis, float position);
  // Brings linked scroll bars along and tells the listeners.
  void content_moved();
  void sync_scrollbars();
};

}  // namespace engine
