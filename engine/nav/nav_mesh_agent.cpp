/*
 * Plans a path once in set_destination and walks it in update, a frame's worth at a time. Both
 * work on the feet, the object's position lowered by base_offset, and share ahead_, the corners
 * still to reach; an empty ahead_ means the agent stands still.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"

namespace engine {

namespace {
// With stopping_distance 0.5 and 2 m to go, the last leg is 1.501 m and ends 0.499 m away.
constexpr float kArrivalSlack = 1e-3f;  // metres
}  // namespace

glm::vec3 NavMeshAgent::feet() const {
  return transform().position() - glm::vec3(0, base_offset, 0);
}

bool NavMeshAgent::set_destination(glm::vec3 target) {
  ahead_.clear();
  const glm::vec3 from = feet();
  NavMesh* mesh = NavMesh::containing(from);
  if (!mesh) return false;
  // A target too far from the mesh is kept as given; find_path then returns nothing and the result
  // is false.
  destination_ = mesh->nearest_point(target).value_or(target);
  has_destination_ = true;
  std::vector<glm::vec3> path = mesh->find_path(from, destination_);
  // The first corner is where the agent already stands.
  if (path.size() > 1) ahead_.assign(path.begin() + 1, path.end());
  return !path.empty();
}

glm::vec3 NavMeshAgent::destination() const {
  return has_destination_ ? destination_ : transform().position();
}

std::vector<glm::vec3> NavMeshAgent::path_corners() const {
  std::vector<glm::vec3> corners{feet()};
  corners.insert(corners.end(), ahead_.begin(), ahead_.end());
  return corners;
}

void NavMeshAgent::update() {
  if (ahead_.empty()) return;
  glm::vec3 at = feet();
  // Distance left this frame. With 0.07 m and a corner 0.03 m away, the agent takes the corner and
  // spends 0.04 m on the next leg.
  float budget = speed * Time::delta_time();
  glm::vec3 heading(0.0f);
  while (!ahead_.empty()) {
    const glm::vec3 to = ahead_.front() - at;
    const float length = glm::length(to);
    if (length > 0.0f) heading = to / length;
    const bool last = ahead_.size() == 1;
    // The last leg ends just inside stopping_distance of the destination, so a
    // distance check against it sees the agent arrived.
    const float leg = last ? std::max(0.0f, length - stopping_distance + kArrivalSlack) : length;
    if (leg > budget) {
      at += heading * budget;
      break;
    }
    at = last ? at + heading * leg : ahead_.front();
    ahead_.erase(ahead_.begin());
    budget -= leg;
  }
  transform().set_position(at + glm::vec3(0, base_offset, 0));
  // A purely vertical or zero heading has no yaw, so the old rotation stays. Facing +z is yaw 0,
  // +x is 90 degrees.
  if (heading.x != 0.0f || heading.z != 0.0f)
    transform().set_rotation(glm::angleAxis(std::atan2(heading.x, heading.z), glm::vec3(0, 1, 0)));
}

REGISTER_COMPONENT(NavMeshAgent, "NavMeshAgent") {
  t.field("speed", &NavMeshAgent::speed)
      .field("stopping_distance", &NavMeshAgent::stopping_distance)
      .field("base_offset", &NavMeshAgent::base_offset);
}

}  // namespace engine
