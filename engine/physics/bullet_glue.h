#pragma once
// Internal to physics: conversions between glm and Bullet types, and how a
// Bullet object leads back to the collider it stands for.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class btCollisionObject;

namespace engine {

class Collider;

inline btVector3 to_bt(glm::vec3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion to_bt(glm::quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform to_bt(glm::vec3 position, glm::quat rotation) {
  return btTransform(to_bt(rotation), to_bt(position));
}
inline glm::vec3 to_glm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline glm::quat to_glm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

// User index of our Bullet objects: the user pointer is then a Collider or a RigidBody.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

// The collider behind a Bullet object; `child` picks the part of a body's compound shape.
Collider* collider_of(const btCollisionObject& object, int child);

}  // namespace engine
