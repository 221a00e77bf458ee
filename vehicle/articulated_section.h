#pragma once
// The rear section of an articulated bus: a body of its own, with its own
// axle, on a joint (the turntable under the bellows) behind the front section.
// Put it on the rear section's object, a child of the bus, beside the
// section's RigidBody; the section's colliders go on it or below it.
//
// The joint holds the section to the front at `joint_z`, lets it swing either
// way up to `max_angle` and pitch up to `max_pitch` over crests and dips, and
// damps the swing as a bus's joint damper does; the two sections never collide
// with each other. Nothing drives the section's wheels (`wheels`, laid on their
// objects as the car controller lays the bus's): they roll, grip on the ground
// under them and brake with the bus's brake. So on a bend the section trails
// inside the front's path, it straightens again on the straight, and when the
// bus brakes or reverses it pushes on the front.
//
// The section is part of the bus: it freezes and thaws with the bus's body
// (pause, stops, fail zones), moves with it when code moves the bus, and
// triggers take what it touches as the bus touching them.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "vehicle/wheel_set.h"

class btGeneric6DofSpring2Constraint;
class btDiscreteDynamicsWorld;

namespace engine {
class GameObject;
class RigidBody;
}  // namespace engine

namespace vehicle {

class CarController;

class ArticulatedSection : public engine::Component {
 public:
  ArticulatedSection();
  ~ArticulatedSection() override;

  float joint_z = 3.0f;           // the joint, along the section in its own frame (m)
  float max_angle = 55.0f;        // degrees either way
  float max_pitch = 8.0f;         // degrees either way
  float fold_damping = 60000.0f;  // N·m per radian a second of swing
  float brake_force = 35000.0f;   // N, the section's wheels together at the full brake
  WheelObjects wheels;            // the section's own wheels
  // The folds between the sections (an object at the joint, under the bus): turned half the
  // swing, so they close up on the inside of a bend.
  engine::Ref<engine::GameObject> bellows;

  // The section's heading less the front's, degrees (a yaw: positive turns towards +X);
  // on a right-hand bend it is negative and the tail runs on the inside.
  float angle() const;
  // How far the joint's two halves are apart, metres (the solver lets them drift a little).
  float joint_gap() const;

  void on_enable() override;
  void on_disable() override;
  void fixed_update() override;
  void update() override;

 private:
  bool find_bodies();
  void couple();
  void uncouple();
  void follow_freeze();
  void damp_swing(float dt);
  void brake(float dt);
  void place_bellows() const;
  ChassisTuning tuning() const;
  bool drivable() const;

  engine::Ref<engine::RigidBody> front_;
  engine::Ref<engine::RigidBody> body_;
  engine::Ref<CarController> car_;
  // Held while the joint is in the world, which points at both bodies.
  std::shared_ptr<engine::Component> front_hold_, body_hold_;
  std::unique_ptr<btGeneric6DofSpring2Constraint> joint_;
  btDiscreteDynamicsWorld* world_ = nullptr;
  glm::vec3 joint_on_front_{0.0f};  // the joint in the front section's frame
  WheelSet axle_;
};

}  // namespace vehicle
