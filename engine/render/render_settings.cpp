/*
 * Finds the look of the active scene by searching its components on each call, computes the fog
 * factor from such a look, and registers the fields that can be set by name.
 */
#include "engine/render/render_settings.h"

#include <cmath>

#include "engine/frame/engine.h"
#include "engine/reflect/registry.h"

namespace engine {

SceneLook RenderSettings::current() {
  auto all = Engine::get().scene().find_components<RenderSettings>();
  // Returns a copy cut down to the SceneLook part, so it stays valid after the component is gone.
  return all.empty() ? SceneLook{} : static_cast<const SceneLook&>(*all.front());
}

float fog_factor(const SceneLook& look, float distance) {
  if (!look.fog) return 1.0f;
  const float d = look.fog_density * distance;
  // With density 0.01, a distance of 100 gives d = 1 and a factor of about 0.37.
  return std::exp(-d * d);
}

REGISTER_COMPONENT(RenderSettings, "RenderSettings") {
  t.field<glm::vec4>("ambient_color", &RenderSettings::ambient_color);
  t.field<bool>("fog", &RenderSettings::fog);
  t.field<glm::vec4>("fog_color", &RenderSettings::fog_color);
  t.field<float>("fog_density", &RenderSettings::fog_density);
  t.field<glm::vec4>("sky_color", &RenderSettings::sky_color);
  t.field<glm::vec4>("horizon_color", &RenderSettings::horizon_color);
}

}  // namespace engine
