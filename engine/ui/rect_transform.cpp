#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace engine {

Rect RectTransform::screen_rect(glm::vec2 screen_size) const {
  return game_object() ? screen_rect_of(*game_object(), screen_size) : Rect{};
}

Rect RectTransform::screen_rect() const {
  return screen_rect(ui_screen_size());
}

REGISTER_COMPONENT(RectTransform, "RectTransform") {
  t.field("anchor_min", &RectTransform::anchor_min)
      .field("anchor_max", &RectTransform::anchor_max)
      .field("pivot", &RectTransform::pivot)
      .field("anchored_position", &RectTransform::anchored_position)
      .field("size_delta", &RectTransform::size_delta);
}

}  // namespace engine
