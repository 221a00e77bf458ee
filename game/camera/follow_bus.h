#pragma once
// What the bus followers share: when they look for the bus, and standing over
// it at their own height.
#include "engine/core/transform.h"

namespace camera_follow {

// The bus is placed on its start marker during the level's set-up; a second later it is there.
inline constexpr float kFindBusAfter = 1.0f;

inline void keep_height_over(engine::Transform& self, const engine::Transform& bus) {
  const glm::vec3 b = bus.position();
  self.set_position({b.x, self.position().y, b.z});
}

}  // namespace camera_follow
