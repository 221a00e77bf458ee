#pragma once
// Internal to the vehicle: the Bullet side of a car. A raycast vehicle on the
// car's rigid body, stepped by the physics world as one of its actions, plus
// what the plain raycast vehicle lacks for a heavy bus: tyres whose grip
// depends on the ground and falls off as they slip, the weight acting high up
// (so the body rolls and pitches and the load moves between the wheels),
// anti-roll bars, air drag, rolling resistance, and a rebound off what it hits.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "vehicle/tyre_model.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btRaycastVehicle;
struct btVehicleRaycaster;

namespace vehicle {

class WheelRaycaster;

// Wheel and chassis settings applied before every step. Stiffness and damping are
// per kilogram of the car, as Bullet's raycast vehicle takes them.
struct ChassisTuning {
  float wheel_radius = 0.5f;
  float suspension_rest_length = 0.3f;
  float suspension_travel = 0.2f;  // metres each way from the rest length
  float suspension_stiffness = 22.0f;
  float damping_compression = 3.0f;
  float damping_relaxation = 3.6f;
  float max_suspension_force = 400000.0f;  // N per wheel
  // How high above the bus's origin (the ground under it) its weight acts: the
  // tyre forces and gravity lean the body about this height.
  float centre_of_mass_height = 1.3f;
  float roll_influence = 1.0f;        // share of that lean the tyre forces give
  float anti_roll = 4.0f;             // per kilogram, per metre of difference across an axle
  float air_drag = 4.0f;              // N per (m/s)^2
  float rolling_resistance = 0.008f;  // share of the weight
  float bounce = 0.25f;  // share of the speed it hits something hard with that it rebounds
  TyreCurve tyre_curve;
};

struct WheelPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
};

class RaycastChassis {
 public:
  // `drivable` is asked before each step; while it says no, the car leaves the body alone.
  // The wheels' rays never hit the body itself, nor `skip` when one is given.
  RaycastChassis(btRigidBody& body, std::function<bool()> drivable,
                 const btCollisionObject* skip = nullptr);
  ~RaycastChassis();
  RaycastChassis(const RaycastChassis&) = delete;
  RaycastChassis& operator=(const RaycastChassis&) = delete;

  void join(btDiscreteDynamicsWorld& world);
  void leave();

  // hard_point: where the suspension is fixed, in the body's space; the wheel hangs below it.
  int add_wheel(glm::vec3 hard_point, bool steers, const ChassisTuning& tuning);
  // Pairs wheels on the same axle (same distance along the body) for the anti-roll bars.
  void pair_axles();
  int wheel_count() const;

  void tune(const ChassisTuning& tuning) { tuning_ = tuning; }
  // Steering in radians (positive turns right), drive force in N, brake as an impulse per step.
  void set_wheel(int wheel, float steer, float drive_force, float brake_impulse);
  // The tyre's friction on the ground under it and that ground's extra rolling drag (share of
  // the load).
  void set_wheel_grip(int wheel, float grip, float rolling_resistance);
  // What the wheel stood on in the last step, or nullptr.
  const btCollisionObject* ground(int wheel) const;
  // True when the tyre slid (sideways past its grip, spinning or locked) in the last step.
  bool sliding(int wheel) const;

  // The wheel's pose in the body's space: suspension, steering and roll.
  WheelPose wheel_pose_local(int wheel) const;
  bool in_contact(int wheel) const;

 private:
  class Action;
  class Vehicle;
  struct Tyre {
    float grip = 0.62f;
    float rolling_resistance = 0.0f;
    bool sliding = false;
  };
  struct Contact;
  void step(float dt);
  void gather_ground(WheelRaycaster& raycaster) const;
  void apply_tuning();
  void apply_tyre_forces(float dt);
  Contact contact_of(int wheel, float dt);
  void solve_contact(Contact& c);
  void apply_weight_lean(float dt);
  void apply_bounce();
  void apply_anti_roll(float dt);
  void apply_resistance(float dt);

  btRigidBody& body_;
  std::function<bool()> drivable_;
  ChassisTuning tuning_;
  std::unique_ptr<btVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  std::unique_ptr<Action> action_;
  btDiscreteDynamicsWorld* world_ = nullptr;
  std::vector<std::pair<int, int>> axles_;  // (left, right) wheel indices
  std::vector<Tyre> tyres_;
};

}  // namespace vehicle
