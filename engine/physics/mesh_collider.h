#pragma once
// A collider made of triangles: static level geometry such as road strips.
// On a rigid body it collides as the convex hull of its vertices.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  std::vector<glm::vec3> vertices;
  std::vector<int>
      indices;  // three per triangle; triangles with an index out of range are left out
  // A shape description (or library mesh) collided with in place of vertices and indices,
  // so ground collides exactly where it is drawn from the same description.
  std::shared_ptr<Mesh> mesh;

  struct Triangles {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
  };
  // What this collider is made of: the mesh's triangles when it has one.
  Triangles triangles() const;

  // For meshes built in code; takes effect before the next physics step.
  void set_mesh(std::vector<glm::vec3> mesh_vertices, std::vector<int> mesh_indices);
  void set_mesh(std::vector<glm::vec3> mesh_vertices,
                const std::vector<std::uint32_t>& mesh_indices);

 protected:
  std::shared_ptr<ColliderShape> make_shape(glm::vec3 scale, bool convex) const override;

 private:
  std::shared_ptr<ColliderShape> make_triangles(glm::vec3 scale) const;
  std::shared_ptr<ColliderShape> make_hull(glm::vec3 scale) const;
};

}  // namespace engine
