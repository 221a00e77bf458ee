#include "engine/physics/box_collider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>

#include "engine/physics/bullet_glue.h"
#include "engine/physics/collider_shape.h"
#include "engine/reflect/registry.h"

namespace engine {

REGISTER_COMPONENT(BoxCollider, "BoxCollider") {
  t.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
  describe_collider(t);
}

std::shared_ptr<ColliderShape> BoxCollider::make_shape(glm::vec3 scale, bool) const {
  const glm::vec3 half = glm::abs(size * scale) * 0.5f;
  auto made = std::make_shared<ColliderShape>();
  auto box = std::make_unique<btBoxShape>(to_bt(half));
  // Bullet rounds a box's corners by its margin; keep thin boxes (road edges, planks) their size.
  box->setMargin(std::min(box->getMargin(), 0.5f * std::min({half.x, half.y, half.z})));
  made->shape = std::move(box);
  return made;
}

}  // namespace engine
