/*
 * Tracks live canvases in a shared list and works out how large their layouts appear on a given
 * screen. Construction adds a canvas to the list and destruction removes it, so the pointers in
 * all() refer to existing objects.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace engine {

namespace {

// Never destroyed: canvases owned by objects that outlive this file's statics (the
// engine is torn down at exit) still take themselves off the list.
std::vector<const Canvas*>& registry() {
  static auto* canvases = new std::vector<const Canvas*>();
  return *canvases;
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
  // An unset reference or a screen without area gives scale 1, which keeps the divisions and
  // logarithms below finite.
  if (reference_resolution.x <= 0.0f || reference_resolution.y <= 0.0f) return 1.0f;
  if (screen_size.x <= 0.0f || screen_size.y <= 0.0f) return 1.0f;
  // With a 1280x720 reference, a 2560x720 screen gives logs 1 and 0. Expand takes the smaller, so
  // the scale is 1; blending at match 0.5 gives 2^0.5, about 1.41.
  const float log_width = std::log2(screen_size.x / reference_resolution.x);
  const float log_height = std::log2(screen_size.y / reference_resolution.y);
  if (screen_match == ScreenMatch::expand) return std::exp2(std::min(log_width, log_height));
  const float match = std::clamp(match_width_or_height, 0.0f, 1.0f);
  return std::exp2(log_width + (log_height - log_width) * match);
}

bool Canvas::is_root() const {
  const Transform* parent = transform().parent();
  // The search begins at the parent's object so that this canvas does not count as its own
  // ancestor.
  return !parent || !parent->game_object().get_component_in_parent<Canvas>();
}

REGISTER_COMPONENT(Canvas, "Canvas") {
  t.field("reference_resolution", &Canvas::reference_resolution)
      .field("screen_match", &Canvas::screen_match)
      .field("match_width_or_height", &Canvas::match_width_or_height)
      .field("sort_order", &Canvas::sort_order);
}

}  // namespace engine
