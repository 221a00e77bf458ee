#pragma once
// Internal to physics: a collider's Bullet shape, with the triangles a mesh shape reads.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <memory>

namespace engine {

struct ColliderShape {
  std::unique_ptr<btTriangleMesh> triangles;  // first, so it outlives the shape reading it
  std::unique_ptr<btCollisionShape> shape;
};

}  // namespace engine
