/*
 * Works out where a UI object lands on the screen. place climbs from the object to its topmost
 * canvas, then comes back down, turning each parent's placement into its child's; screen_rect_of
 * and track_rect build on it. Nothing is kept between calls, so a result reflects the anchors and
 * scales of that moment and costs a walk up the tree.
 */
#include "engine/ui/ui_layout.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Rect UiPlacement::screen() const {
  // A negative scale mirrors the element; its rect still has a positive size.
  const glm::vec2 a = offset + scale * local.min;
  const glm::vec2 b = offset + scale * local.max();
  return {glm::min(a, b), glm::abs(b - a)};
}

UiPlacement place_canvas(const Canvas& canvas, glm::vec2 screen_size) {
  const float scale = canvas.scale_factor(screen_size);
  // The local rect is in canvas units: at scale 2, a screen 1920 pixels wide is 960 units wide.
  return {{glm::vec2(0.0f), screen_size / scale}, glm::vec2(0.0f), glm::vec2(scale)};
}

UiPlacement place_child(const UiPlacement& parent, const GameObject& child) {
  const auto* rt = child.get_component<RectTransform>();
  // The object's local scale is skipped as well.
  if (!rt) return parent;
  const Rect& p = parent.local;
  const glm::vec2 anchor_lo = p.min + rt->anchor_min * p.size;
  const glm::vec2 anchor_hi = p.min + rt->anchor_max * p.size;
  // size_delta adds to the span between the anchors: anchors 0 and 1 in a parent of 100 with -20
  // give 80, equal anchors give size_delta itself.
  const glm::vec2 size = anchor_hi - anchor_lo + rt->size_delta;
  const glm::vec2 pivot_at =
      anchor_lo + (anchor_hi - anchor_lo) * rt->pivot + rt->anchored_position;
  // The offset below holds the pivot still: with a pivot at 50, k 2 and an unscaled parent it is
  // -50, and -50 + 2 * 50 is 50 again.
  const glm::vec2 k = glm::vec2(child.transform().local_scale());
  // Scaling by k about the pivot, then mapping through the parent.
  return {{pivot_at - size * rt->pivot, size},
          parent.offset + parent.scale * pivot_at * (1.0f - k),
          parent.scale * k};
}

std::optional<UiPlacement> place(const GameObject& object, glm::vec2 screen_size) {
  std::vector<const GameObject*> chain;
  size_t root = 0;
  bool found = false;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    chain.push_back(&t->game_object());
    if (t->game_object().get_component<Canvas>()) {
      // Overwritten by any canvas higher up, so the topmost wins and a nested canvas is placed
      // like an ordinary child.
      root = chain.size() - 1;
      found = true;
    }
  }
  if (!found) return std::nullopt;
  UiPlacement placement = place_canvas(*chain[root]->get_component<Canvas>(), screen_size);
  // The chain runs from the object upwards, so counting down goes from just below the canvas to
  // the object. When the object is that canvas, root is 0 and nothing runs.
  for (size_t i = root; i-- > 0;) placement = place_child(placement, *chain[i]);
  return placement;
}

Rect screen_rect_of(const GameObject& object, glm::vec2 screen_size) {
  auto placement = place(object, screen_size);
  return placement ? placement->screen() : Rect{};
}

Rect track_rect(const RectTransform* part, const GameObject& owner, glm::vec2 screen_size) {
  const Transform* parent = part ? part->transform().parent() : nullptr;
  return screen_rect_of(parent ? parent->game_object() : owner, screen_size);
}

}  // namespace engine
