#pragma once
// A navigation mesh over a box of the level (a stop's pavements, a square),
// built by Recast before its first frame from the solid colliders that
// overlap the box: colliders marked NavWalkable are ground, every other static
// collider is an obstacle the mesh leaves a gap for. Agents plan their paths on
// the mesh whose box contains them. Recast works on a worker from the colliders
// gathered at the mesh's start; whatever asks the mesh first waits for it.
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class NavMesh : public Component {
 public:
  glm::vec3 center{0.0f};              // in the object's space
  glm::vec3 size{20.0f, 6.0f, 20.0f};  // the box, in the object's space
  float cell_size = 0.25f;             // metres across one cell of the build grid
  float cell_height = 0.1f;
  float agent_radius = 0.3f;  // the mesh keeps this far from walls and obstacles
  float agent_height = 1.8f;
  float agent_climb = 0.35f;  // highest step an agent walks up
  float max_slope = 45.0f;    // degrees

  NavMesh();
  ~NavMesh() override;

  // Builds from what is in the box now, and waits for it; starts by itself before the first frame.
  void build();
  bool built() const;
  int polygon_count() const;

  // The world-space box the mesh was built over.
  glm::vec3 bounds_min() const { return bounds_min_; }
  glm::vec3 bounds_max() const { return bounds_max_; }
  bool contains(glm::vec3 world) const;

  // The closest point of the mesh within a few metres of `world`.
  std::optional<glm::vec3> nearest_point(glm::vec3 world) const;
  // Corners of the shortest path from `from` toward `to`, the start first. When `to`
  // cannot be reached the path ends at the reachable point closest to it. Empty
  // when `from` is not on the mesh.
  std::vector<glm::vec3> find_path(glm::vec3 from, glm::vec3 to) const;

  // An enabled, built mesh whose box contains the point; nullptr when there is none.
  static NavMesh* containing(glm::vec3 world);

  void start() override;

 private:
  struct Detour;
  struct Recipe;   // what Recast is given: the triangles in the box and the settings
  struct Made;     // what it made of them, or why it made nothing
  struct Pending;  // a build still on its worker
  static Made make(Recipe recipe);
  // Gathers the colliders in the box and hands them to a worker.
  void start_build();
  // Takes the worker's mesh once it is done; what asks the mesh calls it first.
  void finish_build() const;

  mutable std::unique_ptr<Detour> detour_;
  mutable std::unique_ptr<Pending> pending_;
  glm::vec3 bounds_min_{0.0f};
  glm::vec3 bounds_max_{0.0f};
  bool tried_ = false;
};

}  // namespace engine
