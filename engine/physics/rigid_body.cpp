/*
 * Keeps a Bullet rigid body in step with the component's fields. The setters only store what is
 * wanted; apply_settings compares that with applied_, what Bullet was last given, and passes on
 * the difference. Whether the body counts as frozen is read from applied_, not from kinematic_, so
 * the velocity, force and move methods follow the state Bullet is really in. While frozen,
 * velocities are held in the frozen_ fields, written by freeze and by the velocity setters and
 * handed back by release.
 */
#include "engine/physics/rigid_body.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/physics/bullet_glue.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/registry.h"

namespace engine {
namespace {
// Bullet takes a zero mass for static; a dynamic body is never lighter than this.
constexpr float kMinMass = 1e-3f;
}  // namespace

REGISTER_COMPONENT(RigidBody, "RigidBody") {
  RigidBody::describe(t);
}

// A field set through its member pointer skips the setters; the change reaches Bullet at the next
// apply_settings.
void RigidBody::describe(TypeBuilder<RigidBody>& t) {
  t.field("mass", &RigidBody::mass)
      .field("is_kinematic", &RigidBody::kinematic_)
      .field("use_gravity", &RigidBody::use_gravity)
      .field("drag", &RigidBody::drag)
      .field("angular_drag", &RigidBody::angular_drag)
      .method("set_kinematic", &RigidBody::set_kinematic)
      .method("set_use_gravity", &RigidBody::set_use_gravity);
}

RigidBody::RigidBody() : compound_(std::make_unique<btCompoundShape>()) {
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, compound_.get());
  // The body holds a raw pointer to the compound, so compound_ is declared before body_ and
  // outlives it on destruction. There is no motion state: poses are read and written on the body
  // directly.
  body_ = std::make_unique<btRigidBody>(info);
  // The index tells what kind of object the user pointer leads to, so both must be set before
  // anyone casts it back.
  body_->setUserIndex(kBodyObject);
  body_->setUserPointer(this);
}

RigidBody::~RigidBody() {
  if (world_) world_->remove(*this);
}

void RigidBody::on_enable() {
  Engine::get().system<PhysicsWorld>().add(*this);
}

void RigidBody::on_disable() {
  if (world_) world_->remove(*this);
}

void RigidBody::set_kinematic(bool kinematic) {
  kinematic_ = kinematic;
  // apply_settings needs the world for its gravity and its body lists; without one the change
  // waits in the field.
  if (world_) apply_settings();
}

void RigidBody::set_use_gravity(bool enabled) {
  use_gravity = enabled;
  if (world_) apply_settings();
}

glm::vec3 RigidBody::velocity() const {
  return to_glm(body_->getLinearVelocity());
}

void RigidBody::set_velocity(glm::vec3 velocity) {
  // Bullet's own velocity stays zero while frozen, so the value is kept for release instead.
  if (frozen()) {
    frozen_velocity_ = velocity;
    return;
  }
  body_->setLinearVelocity(to_bt(velocity));
  body_->activate(true);
}

glm::vec3 RigidBody::angular_velocity() const {
  return to_glm(body_->getAngularVelocity());
}

void RigidBody::set_angular_velocity(glm::vec3 velocity) {
  if (frozen()) {
    frozen_angular_velocity_ = velocity;
    return;
  }
  body_->setAngularVelocity(to_bt(velocity));
  body_->activate(true);
}

void RigidBody::add_force(glm::vec3 force) {
  // A force on a frozen body is dropped, not saved for its release.
  if (frozen()) return;
  body_->applyCentralForce(to_bt(force));
  body_->activate(true);
}

void RigidBody::move_position(glm::vec3 position) {
  if (!world_) return transform().set_position(position);
  // Starting from the current pose keeps the rotation, so this and move_rotation can be combined
  // in either order.
  btTransform pose = body_->getWorldTransform();
  pose.setOrigin(to_bt(position));
  body_->setWorldTransform(pose);
  // Bullet derives a kinematic body's sweep from where it was; a dynamic one just jumps.
  if (!frozen()) body_->setInterpolationWorldTransform(pose);
  body_->activate(true);
}

void RigidBody::move_rotation(glm::quat rotation) {
  if (!world_) return transform().set_rotation(rotation);
  btTransform pose = body_->getWorldTransform();
  pose.setRotation(to_bt(rotation));
  body_->setWorldTransform(pose);
  if (!frozen()) body_->setInterpolationWorldTransform(pose);
  body_->activate(true);
}

void RigidBody::apply_settings() {
  const Settings want = wanted();
  // Before the first call applied_ is empty and equals nothing, so everything is sent once.
  if (applied_ == want) return;
  const bool was_frozen = frozen();
  // Bullet files static and kinematic bodies apart from dynamic ones when they are added.
  const bool regroup = in_world_ && was_frozen != want.kinematic;
  if (regroup) world_->dynamics_world().removeRigidBody(body_.get());
  if (want.kinematic && !was_frozen) freeze();
  // Must come before update_mass, which chooses its branch by frozen().
  applied_ = want;
  update_mass();
  const bool falls = want.gravity && !want.kinematic;
  const int flags = body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  // Without this flag, adding the body back below would give it the world's gravity even when
  // use_gravity is off.
  body_->setFlags(falls ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
  body_->setGravity(falls ? to_bt(world_->gravity()) : btVector3(0, 0, 0));
  // A drag of 1.5 acts as 1, while applied_ keeps the 1.5 so that the next comparison still
  // matches.
  body_->setDamping(std::clamp(want.drag, 0.0f, 1.0f), std::clamp(want.angular_drag, 0.0f, 1.0f));
  if (was_frozen && !want.kinematic) release();
  // Added last, because Bullet groups the body by the collision flags that update_mass has just
  // set.
  if (regroup) world_->dynamics_world().addRigidBody(body_.get());
}

// The velocities and activation state are saved before they are overwritten below.
void RigidBody::freeze() {
  frozen_velocity_ = to_glm(body_->getLinearVelocity());
  frozen_angular_velocity_ = to_glm(body_->getAngularVelocity());
  frozen_activation_ = body_->getActivationState();
  const btVector3 zero(0, 0, 0);
  body_->setLinearVelocity(zero);
  body_->setAngularVelocity(zero);
  body_->setInterpolationLinearVelocity(zero);
  body_->setInterpolationAngularVelocity(zero);
  // Without this Bullet would read the last interpolation step as a motion and nudge the body.
  body_->setInterpolationWorldTransform(body_->getWorldTransform());
  body_->clearForces();
  body_->forceActivationState(DISABLE_DEACTIVATION);
}

// A body frozen at speed 10 and given speed 3 meanwhile leaves with 3.
void RigidBody::release() {
  body_->setLinearVelocity(to_bt(frozen_velocity_));
  body_->setAngularVelocity(to_bt(frozen_angular_velocity_));
  // A body that must never sleep (a vehicle) stays so; anything else wakes.
  body_->forceActivationState(frozen_activation_ == DISABLE_DEACTIVATION ? DISABLE_DEACTIVATION
                                                                         : ACTIVE_TAG);
  body_->setDeactivationTime(0);
}

void RigidBody::update_mass() {
  const int flags = body_->getCollisionFlags();
  if (frozen()) {
    body_->setMassProps(0, btVector3(0, 0, 0));
    // setMassProps(0) marks the body static; it is kinematic instead.
    body_->setCollisionFlags((flags & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    // A mass of 0 becomes 0.001 here. Inertia grows in proportion to mass, so the value for unit
    // mass is simply scaled: 0.4 at mass 5 gives 2.
    const float m = std::max(mass, kMinMass);
    body_->setMassProps(m, to_bt(unit_inertia_ * m));
    body_->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  body_->updateInertiaTensor();
}

void RigidBody::teleport(glm::vec3 position, glm::quat rotation) {
  const btTransform pose = to_bt(position, rotation);
  body_->setWorldTransform(pose);
  body_->setInterpolationWorldTransform(pose);
  if (!frozen()) body_->activate(true);
  // Read back from the Bullet pose, since the trip through its rotation matrix can change the
  // quaternion's last bits or its sign.
  written_position_ = to_glm(pose.getOrigin());
  written_rotation_ = to_glm(pose.getRotation());
}

void RigidBody::note_pose() {
  synced_version_ = transform().pose_version();
  synced_position_ = transform().position();
  synced_rotation_ = transform().rotation();
}

// A negative index is refused before the cast to size_t could turn it into a huge one.
Collider* RigidBody::part(int child) const {
  if (child < 0 || child >= static_cast<int>(part_colliders_.size())) return nullptr;
  return part_colliders_[static_cast<size_t>(child)];
}

// On a frozen body the setters clear the velocities kept aside, so it also starts from rest when
// released.
void stop_bodies(GameObject& object) {
  for (RigidBody* body : object.get_components_in_children<RigidBody>(true)) {
    body->set_velocity(glm::vec3(0.0f));
    body->set_angular_velocity(glm::vec3(0.0f));
  }
}

}  // namespace engine
