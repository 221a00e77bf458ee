#pragma once
// Where a UI element sits inside its parent's rect. The anchors mark two
// points of the parent's rect as fractions of it ((0,0) its bottom-left,
// (1,1) its top-right); the element's size is the distance between them plus
// size_delta, and its pivot lands anchored_position away from the point
// between the anchors weighted by the pivot. Offsets and sizes are in canvas
// reference units. The transform's local scale (x, y) scales the element and
// its children about the pivot; its position and rotation do not move UI.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace engine {

class RectTransform final : public Component {
 public:
  glm::vec2 anchor_min{0.5f};
  glm::vec2 anchor_max{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchored_position{0.0f};
  glm::vec2 size_delta{100.0f};

  // The element on a screen of this size (pixels, bottom-left origin); empty
  // when the element is under no canvas.
  Rect screen_rect(glm::vec2 screen_size) const;
  // The same at the UI system's screen size.
  Rect screen_rect() const;
};

// Where an element built in code sits, in RectTransform terms.
struct RectLayout {
  glm::vec2 anchor_min{0.5f};
  glm::vec2 anchor_max{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchored_position{0.0f};
  glm::vec2 size_delta{100.0f};
};

// A new child of parent carrying a RectTransform laid out as given.
GameObject& create_ui_element(GameObject& parent, std::string name, const RectLayout& layout);

}  // namespace engine
