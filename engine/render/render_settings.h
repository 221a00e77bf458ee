#pragma once
// The look of a scene as a whole: ambient light, distance fog and the sky
// gradient that cameras clearing to "skybox" draw. One per scene; the first
// active one counts, and a scene without one uses the defaults below.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

struct SceneLook {
  glm::vec4 ambient_color{0.42f, 0.45f, 0.52f, 1.0f};
  bool fog = false;
  glm::vec4 fog_color{0.75f, 0.82f, 0.90f, 1.0f};
  float fog_density = 0.01f;  // exponential squared: factor exp(-(density * distance)^2)
  glm::vec4 sky_color{0.32f, 0.55f, 0.88f, 1.0f};
  glm::vec4 horizon_color{0.78f, 0.86f, 0.95f, 1.0f};
};

class RenderSettings : public Component, public SceneLook {
 public:
  // The look of the active scene.
  static SceneLook current();
};

// How much of a surface's own colour is left at this distance (1 near, towards 0 far).
float fog_factor(const SceneLook& look, float distance);

}  // namespace engine
