/*
 * Turns a list of triangles into a Bullet shape: a triangle mesh for a collider standing alone, a
 * convex hull for one riding on a body. The points come from the shared mesh when one is set, else
 * from the collider's own vectors. Scale is multiplied into the points, so another scale needs
 * another shape. Both builders return nullptr when left with nothing to build from.
 */
#include "engine/physics/mesh_collider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "engine/physics/bullet_glue.h"
#include "engine/physics/collider_shape.h"
#include "engine/reflect/registry.h"

namespace engine {

REGISTER_COMPONENT(MeshCollider, "MeshCollider") {
  t.field("vertices", &MeshCollider::vertices)
      .field("indices", &MeshCollider::indices)
      .field("mesh", &MeshCollider::mesh);
  describe_collider(t);
}

void MeshCollider::set_mesh(std::vector<glm::vec3> mesh_vertices, std::vector<int> mesh_indices) {
  vertices = std::move(mesh_vertices);
  indices = std::move(mesh_indices);
  shape_changed();
}

void MeshCollider::set_mesh(std::vector<glm::vec3> mesh_vertices,
                            const std::vector<std::uint32_t>& mesh_indices) {
  // An index above 2147483647 turns negative here, and make_triangles then skips its triangle.
  set_mesh(std::move(mesh_vertices), std::vector<int>(mesh_indices.begin(), mesh_indices.end()));
}

MeshCollider::Triangles MeshCollider::triangles() const {
  if (!mesh) return {vertices, indices};
  return {mesh->positions(), std::vector<int>(mesh->indices.begin(), mesh->indices.end())};
}

std::shared_ptr<ColliderShape> MeshCollider::make_shape(glm::vec3 scale, bool convex) const {
  return convex ? make_hull(scale) : make_triangles(scale);
}

std::shared_ptr<ColliderShape> MeshCollider::make_triangles(glm::vec3 scale) const {
  const Triangles made_of = this->triangles();
  const auto& points = made_of.vertices;
  auto triangles = std::make_unique<btTriangleMesh>();
  const int count = static_cast<int>(points.size());
  auto in_range = [count](int i) { return i >= 0 && i < count; };
  // Leftover indices are dropped: with 7, i takes 0 and 3. Adding 2 to i, not subtracting it from
  // the unsigned size, keeps an empty list from wrapping.
  for (size_t i = 0; i + 2 < made_of.indices.size(); i += 3) {
    const int a = made_of.indices[i], b = made_of.indices[i + 1], c = made_of.indices[i + 2];
    if (!in_range(a) || !in_range(b) || !in_range(c)) continue;
    triangles->addTriangle(to_bt(points[a] * scale), to_bt(points[b] * scale),
                           to_bt(points[c] * scale));
  }
  if (triangles->getNumTriangles() == 0) return nullptr;
  auto made = std::make_shared<ColliderShape>();
  // The shape keeps a raw pointer to the triangles and builds its tree in this constructor, so
  // they must be added first and live on in the same ColliderShape.
  made->shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
  made->triangles = std::move(triangles);
  return made;
}

std::shared_ptr<ColliderShape> MeshCollider::make_hull(glm::vec3 scale) const {
  const std::vector<glm::vec3> points = mesh ? mesh->positions() : vertices;
  if (points.empty()) return nullptr;
  auto hull = std::make_unique<btConvexHullShape>();
  // False puts off the bounds, which recalcLocalAabb works out once after the last point.
  for (glm::vec3 v : points) hull->addPoint(to_bt(v * scale), false);
  hull->recalcLocalAabb();
  auto made = std::make_shared<ColliderShape>();
  made->shape = std::move(hull);
  return made;
}

}  // namespace engine
