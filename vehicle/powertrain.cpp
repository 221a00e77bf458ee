/*
 * Turns pedals, fuel and road speed into a drive force and a brake share. Each update settles the
 * direction, then the gear, and only then derives engine speed from the wheels, so rpm and force
 * belong to the gear just chosen. The gear and both timers carry over between calls.
 */
#include "vehicle/powertrain.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace vehicle {
namespace {

// A pedal counts as pressed from here on (analog pedals rest slightly above 0).
constexpr float kPedalDown = 0.1f;
// The drive force fades to nothing over this share of the top speed.
constexpr float kTopSpeedFade = 0.05f;

// The 1 cm floor keeps the division finite for a zero radius.
float rpm_per_mps(float wheel_radius) {
  return 60.0f / (glm::two_pi<float>() * std::max(wheel_radius, 0.01f));
}

}  // namespace

// The points must ascend in rpm, because the first segment ending at or above rpm is used. With
// the default curve, 1400 rpm lies halfway between 1.0 and 0.95 and gives 0.975.
float torque_share(const std::vector<glm::vec2>& curve, float rpm) {
  if (curve.empty()) return 1.0f;
  if (rpm <= curve.front().x) return curve.front().y;
  for (size_t i = 1; i < curve.size(); ++i) {
    const glm::vec2 a = curve[i - 1];
    const glm::vec2 b = curve[i];
    if (rpm > b.x) continue;
    const float span = b.x - a.x;
    return span > 0.0f ? a.y + (b.y - a.y) * (rpm - a.x) / span : b.y;
  }
  return curve.back().y;
}

WheelDemand Powertrain::update(const PowertrainTuning& t, Pedals pedals, float fuel,
                               float forward_speed, float wheel_radius, float dt) {
  shift_timer_ = std::max(0.0f, shift_timer_ - dt);
  const bool stopped = std::abs(forward_speed) < t.standstill_speed;
  choose_direction(t, pedals, stopped, dt);
  // A stopped bus pulls away in first, whatever it was in when it stopped.
  if (stopped && gear_ > 0) gear_ = 1;

  const bool reverse = gear_ < 0;
  const float drive_pedal = std::clamp(reverse ? pedals.brake : pedals.throttle, 0.0f, 1.0f);
  const float brake_pedal = std::clamp(reverse ? pedals.throttle : pedals.brake, 0.0f, 1.0f);

  const float wheel_rpm = std::abs(forward_speed) * rpm_per_mps(wheel_radius);
  shift(t, wheel_rpm);
  // At 10 m/s on 0.5 m wheels the wheels turn at about 191 rpm; second gear (2.0) and the final
  // drive (5.0) make that 1910.
  rpm_ = std::max(t.idle_rpm, wheel_rpm * ratio(t) * t.final_drive);

  // Below idle the clutch slips, so the engine pulls with its idle torque.
  const float torque =
      rpm_ >= t.max_rpm ? 0.0f : t.engine_torque * torque_share(t.torque_curve, rpm_);
  const float kmh = std::abs(forward_speed) * 3.6f;
  const float limit = reverse ? t.reverse_top_speed : t.top_speed;
  // With a limit of 100 km/h the fade runs from 95 to 100, so 98 leaves 0.4 of the force. A limit
  // of zero gives no drive.
  const float fade =
      limit > 0.0f ? std::clamp((limit - kmh) / (kTopSpeedFade * limit), 0.0f, 1.0f) : 0.0f;
  const float force = drive_pedal * std::clamp(fuel, 0.0f, 1.0f) * torque * ratio(t) *
                      t.final_drive * t.drivetrain_efficiency / std::max(wheel_radius, 0.01f) *
                      fade;

  WheelDemand demand;
  demand.drive_force = reverse ? -force : force;
  demand.brake = brake_pedal;
  if (drive_pedal < kPedalDown)
    demand.brake = std::max(brake_pedal, stopped ? 1.0f : t.coast_brake);
  return demand;
}

void Powertrain::choose_direction(const PowertrainTuning& t, Pedals pedals, bool stopped,
                                  float dt) {
  const bool throttle = pedals.throttle >= kPedalDown;
  const bool brake = pedals.brake >= kPedalDown;
  const bool wants_other_way = gear_ > 0 ? brake && !throttle : throttle && !brake;
  // Any interruption restarts the count, so the pedal must be held without a break; pressing both
  // pedals also counts as one.
  if (!stopped || !wants_other_way) {
    direction_timer_ = 0.0f;
    return;
  }
  direction_timer_ += dt;
  // The small margin absorbs rounding in the summed steps, which could otherwise delay the change
  // by a step.
  if (direction_timer_ + 1e-6f < t.reverse_delay) return;
  gear_ = gear_ > 0 ? -1 : 1;
  direction_timer_ = 0.0f;
}

void Powertrain::shift(const PowertrainTuning& t, float wheel_rpm) {
  if (gear_ < 0 || shift_timer_ > 0.0f || t.gear_ratios.empty()) return;
  const int top = static_cast<int>(t.gear_ratios.size());
  // The tuning may now list fewer gears than when this one was engaged.
  gear_ = std::min(gear_, top);
  const float rpm = wheel_rpm * ratio(t) * t.final_drive;
  // The thresholds must lie far enough apart: by default, leaving second at 2100 rpm lands at 1470
  // in third, well above the 1000 that would shift back.
  if (rpm > t.shift_up_rpm && gear_ < top) {
    ++gear_;
    shift_timer_ = t.shift_time;
  } else if (rpm < t.shift_down_rpm && gear_ > 1) {
    --gear_;
    shift_timer_ = t.shift_time;
  }
}

float Powertrain::ratio(const PowertrainTuning& t) const {
  if (gear_ < 0) return t.reverse_ratio;
  if (t.gear_ratios.empty()) return 1.0f;
  const int index = std::clamp(gear_, 1, static_cast<int>(t.gear_ratios.size())) - 1;
  return t.gear_ratios[static_cast<size_t>(index)];
}

}  // namespace vehicle
