#pragma once
// The bus's driving controller: a raycast vehicle on the bus's rigid body,
// with an engine, an automatic gearbox, brakes and speed-sensitive steering.
// What the game reads (speed) and sets (fuel input) is on it; the active car,
// the one enabled last, is the one the player drives.
//
// The wheels are child objects listed in `wheel_objects`, placed where each
// wheel sits when the bus stands still; they follow the simulated wheels
// (suspension, roll, steering). Wheels ahead of the middle of the wheelbase
// steer, the others drive. Objects in the same place share one wheel, so a
// second tyre set (shown on water) rolls with the first. The grip of each
// wheel comes from the tyre set shown on it (its `TyreGrip`, else the
// controller's own `tyres`) on the ground under it (its `GroundSurface`, else
// asphalt). The rear section of an articulated bus has wheels of its own (see
// ArticulatedSection); the bus's own list has the front section's.
//
// While the rigid body is kinematic (the game froze the bus) the controller
// leaves it alone. Driving input (throttle, brake, steer, handbrake, horn)
// comes from the input actions, for the active car only and only while its
// `controls` object (the on-screen driving controls) is shown, when one is set.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "vehicle/powertrain.h"
#include "vehicle/raycast_chassis.h"
#include "vehicle/wheel_set.h"

namespace engine {
class AudioSource;
class GameObject;
class RigidBody;
}  // namespace engine

namespace vehicle {

class CarController : public engine::Component, public PowertrainTuning, public ChassisTuning {
 public:
  CarController();
  ~CarController() override;

  // 1 lets the engine run, 0 starves it.
  float fuel_input = 1.0f;

  std::vector<engine::Ref<engine::GameObject>> wheel_objects;
  float max_steer_angle = 35.0f;        // degrees, at a standstill
  float high_speed_steer_angle = 8.0f;  // degrees, from steer_fade_speed on
  float steer_fade_speed = 70.0f;       // km/h
  float steer_speed = 2.5f;             // full lock per second the wheel turns at
  float brake_force = 70000.0f;         // N, all wheels together
  float handbrake_force = 40000.0f;     // N, rear wheels together
  SurfaceGrip tyres;                    // grip of a tyre set without a TyreGrip of its own

  engine::Ref<engine::GameObject> controls;       // input only while this is shown; none: always
  engine::Ref<engine::GameObject> horn_sound;     // restarted when the horn is pressed
  engine::Ref<engine::AudioSource> engine_sound;  // its pitch follows the engine speed

  // Current speed in km/h (forward or reverse, always >= 0).
  float speed() const { return speed_kmh_; }
  // m/s along the bus's nose, negative when rolling backwards.
  float forward_speed() const { return forward_speed_; }
  int gear() const { return powertrain_.gear(); }  // -1 reverse, 1.. forward
  float rpm() const { return powertrain_.rpm(); }
  float steering() const { return steer_; }  // -1..1, as the wheel is turned now
  // Share of the full brake force on the wheels in the last physics step (pedal, coasting and
  // the hold at a standstill); a trailing section brakes its own axle by it.
  float brake_share() const { return brake_share_; }
  int wheel_count() const;
  bool wheel_on_ground(int wheel) const;
  // True when the wheel's tyre slid, spun or locked in the last physics step.
  bool wheel_sliding(int wheel) const;
  // True while the body is there and physics moves it (not frozen).
  bool drivable() const;

  static CarController* active();

  void on_enable() override;
  void on_disable() override;
  void fixed_update() override;
  void update() override;

 private:
  static std::weak_ptr<engine::Component>& active_slot();
  bool takes_input() const;
  void build_chassis(engine::RigidBody& body);
  void sort_axles(const std::vector<glm::vec3>& rests);
  void drive(float dt);
  float steer_limit() const;
  float wheel_steer(glm::vec3 rest, float centre_angle) const;
  void read_speed();
  void play_sounds();

  engine::Ref<engine::RigidBody> body_;
  WheelSet wheels_;
  std::vector<glm::vec3> rests_;  // per wheel, in the bus's space at a standstill
  std::vector<bool> steers_;      // per wheel
  float wheelbase_ = 0.0f;        // front (steering) to rear wheels
  float rear_z_ = 0.0f;
  Powertrain powertrain_;
  float steer_ = 0.0f;
  float brake_share_ = 0.0f;
  float speed_kmh_ = 0.0f;
  float forward_speed_ = 0.0f;
};

}  // namespace vehicle
