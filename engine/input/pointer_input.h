#pragma once
// A primary-pointer (left mouse button) event of the current frame, in the
// order it happened; the UI replays these to press buttons and drag.
#include <glm/glm.hpp>

namespace engine {

struct PointerInput {
  enum class Kind { move, down, up };
  Kind kind = Kind::move;
  glm::vec2 position{0.0f};
};

}  // namespace engine
