/*
 * Edits a polyline's points by index and produces the world-space list to draw, leaving the stored
 * points unchanged.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/reflect/registry.h"

namespace engine {

void LineRenderer::set_position_count(int count) {
  // A negative count empties the line; growing adds points at the origin, and shrinking drops them
  // from the end.
  positions.resize(static_cast<size_t>(std::max(count, 0)), glm::vec3(0.0f));
}

void LineRenderer::set_position(int index, glm::vec3 p) {
  if (index >= 0 && index < position_count()) positions[index] = p;
}

glm::vec3 LineRenderer::get_position(int index) const {
  return index >= 0 && index < position_count() ? positions[index] : glm::vec3(0.0f);
}

std::vector<glm::vec3> LineRenderer::world_positions() const {
  std::vector<glm::vec3> out = positions;
  if (!use_world_space)
    for (glm::vec3& p : out) p = transform().transform_point(p);
  // Closing after the transform reuses a finished point: three points become four. Two points stay
  // two, as closing them would only retrace the segment.
  if (loop && out.size() > 2) out.push_back(out.front());
  return out;
}

REGISTER_COMPONENT(LineRenderer, "LineRenderer") {
  t.field("positions", &LineRenderer::positions);
  t.field("width", &LineRenderer::width);
  t.field("color", &LineRenderer::color);
  t.field("use_world_space", &LineRenderer::use_world_space);
  t.field("loop", &LineRenderer::loop);
  t.field("material", &LineRenderer::material);
}

}  // namespace engine
