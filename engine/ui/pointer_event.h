#pragma once
// What the UI tells an element about the pointer. Positions are screen
// pixels with the origin at the bottom-left; delta is the movement since the
// previous pointer event (positive x right, positive y up).
#include <glm/glm.hpp>

namespace engine {

struct PointerEvent {
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
  glm::vec2 press_position{0.0f};  // where the pointer went down
};

}  // namespace engine
