#pragma once
// One finger on the screen, as seen during the current frame.
#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { began, moved, stationary, ended };

struct Touch {
  int finger_id = 0;
  glm::vec2 position{0.0f};  // pixels, bottom-left origin
  glm::vec2 delta{0.0f};     // movement this frame
  TouchPhase phase = TouchPhase::began;
};

}  // namespace engine
