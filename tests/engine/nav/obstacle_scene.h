#pragma once
// A 20 m square of walkable ground with a wall 8 m long across the middle and
// a navigation mesh over it: whoever walks from one side to the other must go
// around one end of the wall.
#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_walkable.h"
#include "engine/physics/box_collider.h"

namespace nav_test {

constexpr glm::vec2 kWallHalf{0.5f, 4.0f};  // x and z half extents, centred on the origin

inline engine::GameObject& box(const char* name, glm::vec3 at, glm::vec3 size) {
  engine::GameObject& o = engine::Engine::get().scene().create_object(name);
  o.transform().set_position(at);
  o.add_component<engine::BoxCollider>().size = size;
  return o;
}

// Builds the ground, the wall and the mesh; returns the mesh.
inline engine::NavMesh& obstacle_scene() {
  box("Ground", {0, -0.5f, 0}, {20, 1, 20}).add_component<engine::NavWalkable>();
  box("Wall", {0, 1, 0}, {2 * kWallHalf.x, 2, 2 * kWallHalf.y});
  engine::GameObject& area = engine::Engine::get().scene().create_object("WalkArea");
  area.transform().set_position({0, 1, 0});
  auto& mesh = area.add_component<engine::NavMesh>();
  mesh.size = {20, 6, 20};
  mesh.build();
  return mesh;
}

inline bool inside_wall(glm::vec3 p) {
  return std::abs(p.x) < kWallHalf.x && std::abs(p.z) < kWallHalf.y;
}

}  // namespace nav_test
