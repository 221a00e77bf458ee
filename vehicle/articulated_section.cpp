#include "vehicle/articulated_section.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/frame/application.h"
#include "engine/frame/engine.h"
#include "engine/physics/bullet_glue.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"
#include "vehicle/car_controller.h"

namespace vehicle {
namespace {

constexpr float kJointPull = 0.8f;  // share of the joint's drift undone each step

engine::PhysicsWorld& physics() {
  return engine::Engine::get().system<engine::PhysicsWorld>();
}

std::shared_ptr<engine::Component> hold(engine::Component& c) {
  return c.shared_from_this();
}

}  // namespace

ArticulatedSection::ArticulatedSection() = default;

ArticulatedSection::~ArticulatedSection() {
  uncouple();
}

float ArticulatedSection::angle() const {
  const engine::RigidBody* front = front_.get();
  if (!front) return 0.0f;
  const glm::vec3 along =
      glm::inverse(front->transform().rotation()) * transform().rotation() * glm::vec3(0, 0, 1);
  return glm::degrees(std::atan2(along.x, along.z));
}

float ArticulatedSection::joint_gap() const {
  const engine::RigidBody* front = front_.get();
  if (!front) return 0.0f;
  return glm::distance(front->transform().transform_point(joint_on_front_),
                       transform().transform_point({0.0f, 0.0f, joint_z}));
}

void ArticulatedSection::on_enable() {
  if (!find_bodies()) return;
  engine::RigidBody& body = *body_;
  if (!axle_.built()) {
    // The joint is where the two halves meet now, as the bus was built.
    const glm::vec3 joint = transform().transform_point({0.0f, 0.0f, joint_z});
    const engine::Transform& front = front_->transform();
    joint_on_front_ = glm::inverse(front.rotation()) * (joint - front.position());
    axle_.gather(transform(), wheels);
    axle_.hang(
        body.bullet_body(), [this] { return drivable(); }, tuning(),
        std::vector<bool>(static_cast<size_t>(axle_.count()), false), &front_->bullet_body());
  }
  axle_.join(physics().dynamics_world());
  body.set_part_of(front_.get());
}

void ArticulatedSection::on_disable() {
  uncouple();
  axle_.leave();
  if (engine::RigidBody* body = body_.get()) body->set_part_of(nullptr);
}

// The section's own body and, on the objects above it, the front's body and controller.
bool ArticulatedSection::find_bodies() {
  body_.reset(game_object()->get_component<engine::RigidBody>());
  const engine::Transform* parent = transform().parent();
  front_.reset(parent ? parent->game_object().get_component_in_parent<engine::RigidBody>()
                      : nullptr);
  car_.reset(front_ ? front_->game_object()->get_component<CarController>() : nullptr);
  return body_ && front_ && car_;
}

// The bus's wheel and chassis settings, per kilogram of the bus's own body: each of the
// section's wheels springs, damps and resists roll as hard as one of the bus's. Its air drag
// is the front's, which meets the air for both.
ChassisTuning ArticulatedSection::tuning() const {
  ChassisTuning t = *car_;
  const float share = front_->mass / std::max(body_->mass, 1.0f);
  t.suspension_stiffness *= share;
  t.damping_compression *= share;
  t.damping_relaxation *= share;
  t.anti_roll *= share;
  t.air_drag = 0.0f;
  return t;
}

bool ArticulatedSection::drivable() const {
  const engine::RigidBody* body = body_.get();
  return body && body->is_active_and_enabled() && !body->is_kinematic() && car_ && car_->drivable();
}

void ArticulatedSection::fixed_update() {
  engine::RigidBody* front = front_.get();
  engine::RigidBody* body = body_.get();
  if (!front || !body || !car_) return uncouple();
  follow_freeze();
  if (!joint_) {
    physics().refresh();  // so that both bodies are in the world before the joint joins them
    couple();
  } else if (!front->bullet_body().isInWorld() || !body->bullet_body().isInWorld()) {
    uncouple();
  }
  if (joint_) joint_->setEnabled(!body->is_kinematic());
  if (!drivable() || !axle_.built()) return;
  const float dt = engine::Time::fixed_delta_time();
  axle_.chassis().tune(tuning());
  axle_.read_ground(wheels, car_->tyres);
  brake(dt);
  damp_swing(dt);
}

// The section stops and starts with the bus, keeping its own speed aside meanwhile.
void ArticulatedSection::follow_freeze() {
  const bool frozen = front_->is_kinematic() || !front_->is_active_and_enabled();
  if (body_->is_kinematic() != frozen) body_->set_kinematic(frozen);
}

void ArticulatedSection::couple() {
  engine::RigidBody& front = *front_;
  engine::RigidBody& body = *body_;
  if (!front.bullet_body().isInWorld() || !body.bullet_body().isInWorld()) return;
  const btTransform on_front(btQuaternion::getIdentity(), engine::to_bt(joint_on_front_));
  const btTransform on_rear(btQuaternion::getIdentity(), btVector3(0.0f, 0.0f, joint_z));
  // Euler order X (pitch), Y (swing), Z (roll): the swing is the middle angle, good to ±90°.
  joint_ = std::make_unique<btGeneric6DofSpring2Constraint>(front.bullet_body(), body.bullet_body(),
                                                            on_front, on_rear, RO_XYZ);
  joint_->setLinearLowerLimit(btVector3(0, 0, 0));
  joint_->setLinearUpperLimit(btVector3(0, 0, 0));
  const float pitch = glm::radians(max_pitch);
  const float swing = glm::radians(std::clamp(max_angle, 0.0f, 85.0f));
  joint_->setAngularLowerLimit(btVector3(-pitch, -swing, 0.0f));
  joint_->setAngularUpperLimit(btVector3(pitch, swing, 0.0f));
  // A heavy section slamming into the joint (a crash, a landing) is pulled back together
  // quickly, within a few centimetres.
  for (int axis = 0; axis < 6; ++axis) joint_->setParam(BT_CONSTRAINT_STOP_ERP, kJointPull, axis);
  world_ = &physics().dynamics_world();
  world_->addConstraint(joint_.get(), true);  // the two sections pass through each other
  front_hold_ = hold(front);
  body_hold_ = hold(body);
}

void ArticulatedSection::uncouple() {
  if (joint_ && world_) world_->removeConstraint(joint_.get());
  joint_.reset();
  world_ = nullptr;
  front_hold_.reset();
  body_hold_.reset();
}

// The section's wheels brake as hard as the bus's, by the same share of their own force.
void ArticulatedSection::brake(float dt) {
  const int count = axle_.count();
  if (count == 0) return;
  const float impulse = car_->brake_share() * brake_force / static_cast<float>(count) * dt;
  for (int i = 0; i < count; ++i) axle_.chassis().set_wheel(i, 0.0f, 0.0f, impulse);
}

// The joint's damper: a torque against the swing's speed, on both sections, never more
// than would stop the swing in one step.
void ArticulatedSection::damp_swing(float dt) {
  if (fold_damping <= 0.0f) return;
  btRigidBody& front = front_->bullet_body();
  btRigidBody& rear = body_->bullet_body();
  const btVector3 up = front.getWorldTransform().getBasis().getColumn(1);
  const float rate = (rear.getAngularVelocity() - front.getAngularVelocity()).dot(up);
  const float give = (rear.getInvInertiaTensorWorld() * up).dot(up) +
                     (front.getInvInertiaTensorWorld() * up).dot(up);
  if (give <= 0.0f) return;
  const float most = std::abs(rate) / give;
  const float impulse = std::clamp(-fold_damping * rate * dt, -most, most);
  rear.applyTorqueImpulse(up * impulse);
  front.applyTorqueImpulse(-up * impulse);
}

void ArticulatedSection::update() {
  if (!axle_.built() || !body_ || !front_) return;
  if (engine::Application::drawing()) axle_.place(wheels, transform());
  place_bellows();
}

void ArticulatedSection::place_bellows() const {
  engine::GameObject* folds = bellows.get();
  if (!folds) return;
  const engine::Transform& front = front_->transform();
  folds->transform().set_position(front.transform_point(joint_on_front_));
  folds->transform().set_rotation(glm::slerp(front.rotation(), transform().rotation(), 0.5f));
}

REGISTER_COMPONENT(ArticulatedSection, "ArticulatedSection") {
  t.field("joint_z", &ArticulatedSection::joint_z)
      .field("max_angle", &ArticulatedSection::max_angle)
      .field("max_pitch", &ArticulatedSection::max_pitch)
      .field("fold_damping", &ArticulatedSection::fold_damping)
      .field("brake_force", &ArticulatedSection::brake_force)
      .field("wheels", &ArticulatedSection::wheels)
      .field("bellows", &ArticulatedSection::bellows);
}

}  // namespace vehicle
