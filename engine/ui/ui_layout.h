#pragma once
// Layout of the UI tree: each element's rect in its own units and how those
// units map to screen pixels. The mapping is a per-axis scale and an offset:
// the canvas scale times the local scales on the way down.
#include <glm/glm.hpp>
#include <optional>

#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;

struct UiPlacement {
  Rect local;              // in the element's own units
  glm::vec2 offset{0.0f};  // screen = offset + scale * local
  glm::vec2 scale{1.0f};
  Rect screen() const;
};

// A root canvas covers the screen.
UiPlacement place_canvas(const Canvas& canvas, glm::vec2 screen_size);
// A child inside its parent's placement; without a RectTransform it takes the parent's.
UiPlacement place_child(const UiPlacement& parent, const GameObject& child);
// Any object, through the chain from its topmost canvas; nullopt when no ancestor has a canvas.
std::optional<UiPlacement> place(const GameObject& object, glm::vec2 screen_size);
// The object's screen rect; empty when no ancestor has a canvas.
Rect screen_rect_of(const GameObject& object, glm::vec2 screen_size);
// The rect a moving part (a slider's handle or fill) travels in: the part's
// parent, or the owner itself when there is no part.
Rect track_rect(const RectTransform* part, const GameObject& owner, glm::vec2 screen_size);

}  // namespace engine
