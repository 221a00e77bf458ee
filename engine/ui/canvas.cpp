#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace engine {

namespace {

std::vector<const Canvas*>& registry() {
  static std::vector<const Canvas*> canvases;
  return canvases;
}

}  // namespace

Canvas::Canvas() {
  registry().push_back(this);
}

Canvas::~Canvas() {
  std::erase(registry(), this);
}

const std::vector<const Canvas*>& Canvas::all() {
  return registry();
}

float Canvas::scale_factor(glm::vec2 screen_size) const {
  if (reference_resolution.x <= 0.0f || reference_resolution.y <= 0.0f) return 1.0f;
  if (screen_size.x <= 0.0f || screen_size.y <= 0.0f) return 1.0f;
  const float log_width = std::log2(screen_size.x / reference_resolution.x);
  const float log_height = std::log2(screen_size.y / reference_resolution.y);
  if (screen_match == ScreenMatch::expand) return std::exp2(std::min(log_width, log_height));
  const float match = std::clamp(match_width_or_height, 0.0f, 1.0f);
  return std::exp2(log_width + (log_height - log_width) * match);
}

bool Canvas::is_root() const {
  const Transform* parent = transform().parent();
  return !parent || !parent->game_object().get_component_in_parent<Canvas>();
}

REGISTER_COMPONENT(Canvas, "Canvas") {
  t.field("reference_resolution", &Canvas::reference_resolution)
      .field("screen_match", &Canvas::screen_match)
      .field("match_width_or_height", &Canvas::match_width_or_height)
      .field("sort_order", &Canvas::sort_order);
}

}  // namespace engine
