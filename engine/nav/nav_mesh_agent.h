#pragma once
// Walks its object over the navigation mesh it stands on: given a destination it
// plans the shortest path around obstacles and follows it at `speed`, stopping
// `stopping_distance` short of the end and turning to face where it goes.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;              // metres per second of scaled time
  float stopping_distance = 0.0f;  // metres short of the destination
  float base_offset = 0.0f;        // height of the object's origin above the mesh

  // Plans a path to the point of the mesh nearest `target`. False (and no path)
  // when the agent is not on a navigation mesh.
  bool set_destination(glm::vec3 target);
  // The point on the mesh the agent is heading for (its own position before any destination).
  glm::vec3 destination() const;
  // True while it follows a path it has not finished.
  bool has_path() const { return !ahead_.empty(); }
  // The rest of the path: where the agent is now, then each corner still ahead.
  std::vector<glm::vec3> path_corners() const;
  void reset_path() { ahead_.clear(); }

  void update() override;

 private:
  glm::vec3 feet() const;
  bool has_destination_ = false;
  glm::vec3 destination_{0.0f};
  std::vector<glm::vec3> ahead_;
};

}  // namespace engine
