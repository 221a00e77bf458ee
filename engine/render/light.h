#pragma once
// A directional light shining along its object's forward (+Z). The renderer
// lights the scene with the first active one; without one, objects are lit by
// the ambient colour of the scene's RenderSettings alone.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class Light : public Component {
 public:
  glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  // The main light casts soft shadows onto lit surfaces; strength 1 leaves only ambient in them.
  bool shadows = true;
  float shadow_strength = 0.7f;

  glm::vec3 direction() const;  // where the light travels, in the world
  // The first active light of the active scene, or nullptr.
  static Light* main();
};

}  // namespace engine
