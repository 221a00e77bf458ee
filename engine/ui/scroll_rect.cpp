/*
 * Scrolls a content element behind a viewport by changing its anchored_position. Positions are
 * fractions per axis: 0 lines up the left or bottom edges, 1 the right or top ones. They are
 * measured afresh from the laid-out rectangles rather than stored, so outside changes to the
 * layout are picked up. Setters, drags, reveal() and scrollbars all end in move_axis(), which
 * reports whether anything moved; its callers then update the bars and listeners.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/reflect/registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/unit_interval.h"

namespace engine {

std::optional<ScrollRect::Extent> ScrollRect::extent() const {
  const GameObject* moved = content.get();
  // Without a viewport, the scroll rect's own object serves as the view.
  const GameObject* view = viewport ? viewport.get() : game_object();
  // The content needs a RectTransform to be moved and a parent whose scale converts pixels into
  // its units. Callers treat the missing extent as nothing to scroll.
  if (!moved || !view || !moved->get_component<RectTransform>() || !moved->transform().parent())
    return std::nullopt;
  const glm::vec2 screen = ui_screen_size();
  auto c = place(*moved, screen);
  auto v = place(*view, screen);
  auto parent = place(moved->transform().parent()->game_object(), screen);
  if (!c || !v || !parent) return std::nullopt;
  return Extent{c->screen(), v->screen(), parent->scale};
}

glm::vec2 ScrollRect::normalized_position() const {
  auto e = extent();
  if (!e) return glm::vec2(0.0f);
  glm::vec2 out(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    const float span = e->content.size[axis] - e->view.size[axis];
    // How far the content reaches past the view's left or bottom edge. Content 1000 high in a view
    // of 400 has a span of 600; with 150 hidden below, the position is 0.25.
    const float hidden = e->view.min[axis] - e->content.min[axis];
    // Content that fits has no span to divide by, so the position snaps to 1 if some of it lies
    // before the view's edge, and otherwise to 0.
    out[axis] = span > 0.0f ? hidden / span : (hidden > 0.0f ? 1.0f : 0.0f);
  }
  return out;
}

bool ScrollRect::move_axis(int axis, float position) {
  auto e = extent();
  // A zero scale would make the division below fail, and no offset could move the content on
  // screen anyway.
  if (!e || e->content_parent_scale[axis] == 0.0f) return false;
  const float span = e->content.size[axis] - e->view.size[axis];
  if (span <= 0.0f) return false;
  // Pixels from where the content is to where it should be. With the view at 0, a span of 600 and
  // the content at -150, position 0.5 gives 0 - 300 + 150 = -150; under a parent scale of 2,
  // anchored_position changes by -75.
  const float shift = e->view.min[axis] - clamp01(position) * span - e->content.min[axis];
  if (shift == 0.0f) return false;
  content->get_component<RectTransform>()->anchored_position[axis] +=
      shift / e->content_parent_scale[axis];
  return true;
}

// Bars are brought up to date before listeners run, so a listener that reads them finds the new
// position.
void ScrollRect::content_moved() {
  sync_scrollbars();
  on_value_changed.invoke();
}

void ScrollRect::set_axis(int axis, float position) {
  if (move_axis(axis, position)) content_moved();
}

void ScrollRect::set_normalized_position(glm::vec2 position) {
  // Both axes move before anything is announced, so a diagonal change invokes on_value_changed
  // once. Separate variables keep the second move from being short-circuited away.
  const bool moved_x = move_axis(0, position.x);
  const bool moved_y = move_axis(1, position.y);
  if (moved_x || moved_y) content_moved();
}

void ScrollRect::reveal(const GameObject& element) {
  auto e = extent();
  if (!e) return;
  const Rect r = screen_rect_of(element, ui_screen_size());
  const glm::vec2 now = normalized_position();
  glm::vec2 wanted = now;
  const bool allowed[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    const float span = e->content.size[axis] - e->view.size[axis];
    if (!allowed[axis] || span <= 0.0f) continue;
    float shift = 0.0f;  // pixels the view has to travel over the content
    if (r.min[axis] < e->view.min[axis]) shift = r.min[axis] - e->view.min[axis];
    // With a view of 0 to 400 and an element at 450 to 500, the shift is 100; over a span of 600
    // the position rises by 1/6. An element that sticks out on both sides is aligned by its right
    // or top edge, as this test comes last.
    if (r.max()[axis] > e->view.max()[axis]) shift = r.max()[axis] - e->view.max()[axis];
    wanted[axis] = now[axis] + shift / span;
  }
  if (wanted != now) set_normalized_position(wanted);
}

// Dragging carries the content with the pointer on the axes that scroll.
void ScrollRect::drag(const PointerEvent& e) {
  auto ext = extent();
  if (!ext) return;
  const glm::vec2 now = normalized_position();
  const bool allowed[2] = {horizontal, vertical};
  bool moved = false;
  for (int axis = 0; axis < 2; ++axis) {
    const float span = ext->content.size[axis] - ext->view.size[axis];
    // Subtracted because content and position run opposite ways: moving the pointer up 60 pixels
    // over a span of 600 lowers the position by 0.1, which raises the content by 60 until the
    // clamp stops it.
    if (allowed[axis] && span > 0.0f) moved |= move_axis(axis, now[axis] - e.delta[axis] / span);
  }
  if (moved) content_moved();
}

void ScrollRect::scrollbar_moved(Scrollbar& bar) {
  const int axis = &bar == vertical_scrollbar.get() ? 1 : 0;
  // A bar that is neither of the two assigned ones is ignored.
  if (&bar != (axis ? vertical_scrollbar : horizontal_scrollbar).get()) return;
  // Listeners are told directly, without content_moved(), since the bar that caused the move
  // already holds the value and need not be written back.
  if (move_axis(axis, bar.value())) on_value_changed.invoke();
}

void ScrollRect::sync_scrollbars() {
  auto e = extent();
  if (!e) return;
  const glm::vec2 position = normalized_position();
  Scrollbar* bars[2] = {horizontal_scrollbar.get(), vertical_scrollbar.get()};
  for (int axis = 0; axis < 2; ++axis) {
    if (!bars[axis]) continue;
    // The handle covers the visible share: a view of 400 over content of 1000 gives 0.4. Content
    // without size counts as fully shown.
    const float shown =
        e->content.size[axis] > 0.0f ? e->view.size[axis] / e->content.size[axis] : 1.0f;
    bars[axis]->set_size(shown);
    // Set without notifying, so that following the content is not mistaken for a move of the bar.
    bars[axis]->set_value_without_notify(position[axis]);
  }
}

void ScrollRect::on_enable() {
  // Bars are linked on enabling, so one assigned later is not linked until the next enable.
  for (Scrollbar* bar : {horizontal_scrollbar.get(), vertical_scrollbar.get()})
    if (bar) bar->link(this);
  sync_scrollbars();
}

REGISTER_COMPONENT(ScrollRect, "ScrollRect") {
  t.field("content", &ScrollRect::content)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical)
      .field("horizontal_scrollbar", &ScrollRect::horizontal_scrollbar)
      .field("vertical_scrollbar", &ScrollRect::vertical_scrollbar)
      .field("on_value_changed", &ScrollRect::on_value_changed)
      .method("set_horizontal_normalized_position", &ScrollRect::set_horizontal_normalized_position)
      .method("set_vertical_normalized_position", &ScrollRect::set_vertical_normalized_position);
}

}  // namespace engine
