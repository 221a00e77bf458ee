/*
 * Gives UI elements their screen rectangle and builds new ones from code. Both screen_rect
 * overloads end in screen_rect_of(), the one without arguments supplying the UI's current screen
 * size. No rectangle is cached here, so a changed anchor or offset shows in the next query.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/reflect/registry.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace engine {

Rect RectTransform::screen_rect(glm::vec2 screen_size) const {
  // A component that is not attached to an object yields an empty Rect.
  return game_object() ? screen_rect_of(*game_object(), screen_size) : Rect{};
}

Rect RectTransform::screen_rect() const {
  return screen_rect(ui_screen_size());
}

GameObject& create_ui_element(GameObject& parent, std::string name, const RectLayout& layout) {
  GameObject& object = parent.scene().create_object(std::move(name), &parent);
  auto& rect = object.add_component<RectTransform>();
  // RectLayout and RectTransform have the same defaults, so an untouched layout gives centred
  // anchors and a size_delta of 100, as a newly added component would have.
  rect.anchor_min = layout.anchor_min;
  rect.anchor_max = layout.anchor_max;
  rect.pivot = layout.pivot;
  rect.anchored_position = layout.anchored_position;
  rect.size_delta = layout.size_delta;
  return object;
}

REGISTER_COMPONENT(RectTransform, "RectTransform") {
  t.field("anchor_min", &RectTransform::anchor_min)
      .field("anchor_max", &RectTransform::anchor_max)
      .field("pivot", &RectTransform::pivot)
      .field("anchored_position", &RectTransform::anchored_position)
      .field("size_delta", &RectTransform::size_delta);
}

}  // namespace engine
