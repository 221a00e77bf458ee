/*
 * Derives a light's direction from its object's transform and picks the main light of the active
 * scene.
 */
#include "engine/render/light.h"

#include "engine/core/transform.h"
#include "engine/frame/engine.h"
#include "engine/reflect/registry.h"

namespace engine {

glm::vec3 Light::direction() const {
  return transform().forward();
}

Light* Light::main() {
  auto lights = Engine::get().scene().find_components<Light>();
  // Only the lookup's order decides, so a light of intensity 0 can be chosen.
  return lights.empty() ? nullptr : lights.front();
}

REGISTER_COMPONENT(Light, "Light") {
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("shadows", &Light::shadows);
  t.field("shadow_strength", &Light::shadow_strength);
}

}  // namespace engine
