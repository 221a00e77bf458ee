#pragma once
// The bus's engine and automatic gearbox, apart from the physics: from the
// pedals and the road speed to a drive force and a brake share at the wheels.
//
// Pedals work like an automatic bus: the accelerator drives in the selected
// direction and the brake brakes. Holding the brake at a standstill for
// `reverse_delay` selects reverse, where the brake pedal drives backwards and
// the accelerator brakes; holding the accelerator at a standstill selects
// drive again.
#include <glm/glm.hpp>
#include <vector>

namespace vehicle {

// Designer settings of engine and gearbox (fields of CarController).
struct PowertrainTuning {
  float engine_torque = 850.0f;  // peak torque, N·m
  // (rpm, share of the peak) points, linear in between; flat before the first and after the last.
  std::vector<glm::vec2> torque_curve{
      {600.0f, 0.6f}, {1100.0f, 1.0f}, {1700.0f, 0.95f}, {2300.0f, 0.7f}, {2500.0f, 0.5f}};
  float idle_rpm = 600.0f;
  float max_rpm = 2500.0f;  // no torque from here on
  float shift_up_rpm = 2100.0f;
  float shift_down_rpm = 1000.0f;
  std::vector<float> gear_ratios{3.4f, 2.0f, 1.4f, 1.0f, 0.75f};
  float reverse_ratio = 3.6f;
  float final_drive = 5.0f;
  float drivetrain_efficiency = 0.85f;
  float top_speed = 100.0f;         // km/h; the drive force fades out just below it
  float reverse_top_speed = 10.0f;  // km/h, the same going backwards
  float shift_time = 0.4f;          // seconds after a shift before the next one
  float reverse_delay = 0.4f;       // seconds a pedal is held at a standstill to change direction
  float standstill_speed = 0.5f;    // m/s below which the bus counts as stopped
  float coast_brake = 0.03f;  // share of the full brake with no pedal pressed (engine braking)
};

struct Pedals {
  float throttle = 0.0f;  // 0..1
  float brake = 0.0f;     // 0..1
};

struct WheelDemand {
  float drive_force = 0.0f;  // N at all driven wheels together; negative drives backwards
  float brake = 0.0f;        // 0..1 of the full brake force
};

// Torque share of the curve at an engine speed.
float torque_share(const std::vector<glm::vec2>& curve, float rpm);

class Powertrain {
 public:
  // forward_speed: m/s along the bus's nose, negative when it rolls backwards.
  // fuel: 0..1, scales the engine (0 starves it).
  WheelDemand update(const PowertrainTuning& t, Pedals pedals, float fuel, float forward_speed,
                     float wheel_radius, float dt);

  int gear() const { return gear_; }  // -1 reverse, 1.. forward
  float rpm() const { return rpm_; }
  void reset() { *this = Powertrain(); }

 private:
  void choose_direction(const PowertrainTuning& t, Pedals pedals, bool stopped, float dt);
  void shift(const PowertrainTuning& t, float wheel_rpm);
  float ratio(const PowertrainTuning& t) const;

  int gear_ = 1;
  float rpm_ = 0.0f;
  float shift_timer_ = 0.0f;
  float direction_timer_ = 0.0f;
};

}  // namespace vehicle
