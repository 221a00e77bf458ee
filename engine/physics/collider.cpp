#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {
namespace {
unsigned long long next_collider_serial = 1;
}  // namespace

Collider::Collider() : serial_(next_collider_serial++) {}

Collider::~Collider() {
  if (world_) world_->forget(*this);
}

// The world picks both changes up before its next step or query.
void Collider::set_trigger(bool trigger) {
  is_trigger = trigger;
  if (world_) world_->queue(*this);
}

void Collider::shape_changed() {
  shape_dirty_ = true;
  dirty_ = true;
  if (world_) world_->queue(*this);
}

Collider::Placement Collider::placement_in_world() const {
  const Transform& t = transform();
  return {t.transform_point(shape_offset()), t.rotation(), glm::abs(t.lossy_scale())};
}

// From the local poses up to the body's object, so the result does not drift as the body moves.
Collider::Placement Collider::placement_on(const RigidBody& body) const {
  glm::mat4 chain(1.0f);
  glm::quat turn(1, 0, 0, 0);
  for (const Transform* t = &transform(); t && t != &body.transform(); t = t->parent()) {
    chain = t->local_matrix() * chain;
    turn = t->local_rotation() * turn;
  }
  const glm::vec3 local = glm::vec3(chain * glm::vec4(shape_offset(), 1.0f));
  return {body.transform().lossy_scale() * local, turn, glm::abs(transform().lossy_scale())};
}

void Collider::on_enable() {
  Engine::get().system<PhysicsWorld>().add(*this);
}

void Collider::on_disable() {
  if (world_) world_->remove(*this);
}

}  // namespace engine
