#pragma once
// A polyline drawn as a flat ribbon of `width` that turns to face the camera
// (route guides, the minimap path). Points are in world space, or in the
// object's own space when use_world_space is false.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

class LineRenderer : public Component {
 public:
  std::vector<glm::vec3> positions;
  float width = 0.5f;
  glm::vec4 color{1.0f};
  bool use_world_space = true;
  bool loop = false;                   // joins the last point back to the first
  std::shared_ptr<Material> material;  // optional; its texture runs along the line

  int position_count() const { return static_cast<int>(positions.size()); }
  void set_position_count(int count);
  void set_position(int index, glm::vec3 p);  // ignored out of range
  glm::vec3 get_position(int index) const;    // zero out of range
  void set_positions(std::vector<glm::vec3> points) { positions = std::move(points); }
  // The points in world space, as drawn.
  std::vector<glm::vec3> world_positions() const;
};

}  // namespace engine
