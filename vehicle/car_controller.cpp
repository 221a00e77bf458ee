/*
 * Turns driving input into steering, drive force and braking for each wheel of a raycast chassis.
 * Enabling builds the chassis once from the wheel objects' resting places; the per-wheel lists
 * filled then share the chassis's wheel numbering. Each physics step measures the speed, passes on
 * tuning and ground grip, and only then drives, because the steering limit and the powertrain use
 * that speed. The frame update measures again and moves the wheel objects and the engine's pitch
 * to match.
 */
#include "vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/core/game_object.h"
#include "engine/frame/application.h"
#include "engine/frame/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"
#include "vehicle/restart.h"

namespace vehicle {
namespace {

// Wheels further forward than this from the middle of the wheelbase steer.
constexpr float kFrontMargin = 0.05f;

// Lands exactly on the target once it is within a step, so the value neither overshoots nor
// jitters about it.
float move_towards(float value, float target, float step) {
  if (std::abs(target - value) <= step) return target;
  return value + (target > value ? step : -step);
}

}  // namespace

CarController::CarController() = default;
CarController::~CarController() = default;

std::weak_ptr<engine::Component>& CarController::active_slot() {
  static std::weak_ptr<engine::Component> slot;
  return slot;
}

// The slot holds a weak pointer, and alive() is asked as well because a component can still be
// referenced after it has ended. The raw pointer returned does not keep the car alive.
CarController* CarController::active() {
  auto c = active_slot().lock();
  return c && c->alive() ? static_cast<CarController*>(c.get()) : nullptr;
}

// Zero until the chassis is built, which makes the two wheel queries below answer false before
// they touch it.
int CarController::wheel_count() const {
  return wheels_.built() ? wheels_.chassis_or_null()->wheel_count() : 0;
}

bool CarController::wheel_on_ground(int wheel) const {
  return wheel >= 0 && wheel < wheel_count() && wheels_.chassis_or_null()->in_contact(wheel);
}

bool CarController::wheel_sliding(int wheel) const {
  return wheel >= 0 && wheel < wheel_count() && wheels_.chassis_or_null()->sliding(wheel);
}

bool CarController::drivable() const {
  engine::RigidBody* body = body_.get();
  return body && body->is_active_and_enabled() && !body->is_kinematic();
}

void CarController::on_enable() {
  // Disabling does not clear this, so a car stays the active one until another is enabled.
  active_slot() = weak_from_this();
  if (!wheels_.built())
    if (auto* body = game_object()->get_component<engine::RigidBody>()) build_chassis(*body);
  wheels_.join(engine::Engine::get().system<engine::PhysicsWorld>().dynamics_world());
}

void CarController::on_disable() {
  wheels_.leave();
}

// The order matters: gathering gives the resting places, sorting them fills steers_, and hang
// needs steers_ ready.
void CarController::build_chassis(engine::RigidBody& body) {
  body_.reset(&body);
  rests_ = wheels_.gather(transform(), wheel_objects);
  sort_axles(rests_);
  wheels_.hang(
      body.bullet_body(), [this] { return drivable(); }, *this, steers_);
}

// Wheels ahead of the middle steer; the wheelbase runs from them to the rest.
void CarController::sort_axles(const std::vector<glm::vec3>& rests) {
  steers_.assign(rests.size(), false);
  if (rests.empty()) return;
  auto [back, front] =
      std::minmax_element(rests.begin(), rests.end(), [](auto& a, auto& b) { return a.z < b.z; });
  // With equal numbers of wheels on axles at z 3, -2 and -4, the middle is -0.5 and the first axle
  // steers. The other two average -3, which becomes rear_z_, and the wheelbase is 6.
  const float middle = (back->z + front->z) * 0.5f;
  float front_sum = 0.0f, rear_sum = 0.0f;
  int front_count = 0;
  for (size_t i = 0; i < rests.size(); ++i) {
    // Wheels spread over less than 0.1 m along the bus give no steering wheels, so tiny placement
    // differences do not make two axles.
    steers_[i] = rests[i].z > middle + kFrontMargin;
    (steers_[i] ? front_sum : rear_sum) += rests[i].z;
    front_count += steers_[i] ? 1 : 0;
  }
  const int rear_count = static_cast<int>(rests.size()) - front_count;
  rear_z_ = rear_count ? rear_sum / rear_count : 0.0f;
  // Stays 0 when either group is empty; wheel_steer then skips the Ackermann correction.
  wheelbase_ = front_count && rear_count ? front_sum / front_count - rear_z_ : 0.0f;
}

bool CarController::takes_input() const {
  return active() == this && (!controls || controls->active_in_hierarchy());
}

void CarController::fixed_update() {
  if (!wheels_.built()) return;
  if (!body_) {
    // The body went away; so does everything that pushed it.
    wheels_.reset();
    return;
  }
  // Read before the frozen check, so the speed stays current while the bus is kinematic. Steering
  // and brake share keep their last values then.
  read_speed();
  if (!drivable()) return;
  wheels_.chassis().tune(*this);
  wheels_.read_ground(wheel_objects, tyres);
  drive(engine::Time::fixed_delta_time());
}

void CarController::drive(float dt) {
  Pedals pedals;
  float steer_input = 0.0f;
  bool handbrake = false;
  // Without input the pedals stay at zero but the step goes on: the steering returns to centre and
  // the powertrain still decides on coasting and braking.
  if (takes_input()) {
    using engine::Action;
    using engine::Input;
    pedals.throttle = std::max(0.0f, Input::get_action(Action::throttle));
    pedals.brake = std::max(0.0f, Input::get_action(Action::brake));
    steer_input = std::clamp(Input::get_action(Action::steer), -1.0f, 1.0f);
    handbrake = Input::get_action(Action::handbrake) >= engine::kActionPressed;
  }
  // At 2.5 a second and a step of 0.02 s the wheel moves 0.05, so centre to full lock takes 20
  // steps, 0.4 s.
  steer_ = move_towards(steer_, steer_input, steer_speed * dt);
  const WheelDemand demand =
      powertrain_.update(*this, pedals, fuel_input, forward_speed_, wheel_radius, dt);

  // The handbrake is added below, wheel by wheel, and is not part of this share.
  brake_share_ = demand.brake;

  const int count = static_cast<int>(rests_.size());
  const int rear = static_cast<int>(std::count(steers_.begin(), steers_.end(), false));
  const float centre = glm::radians(steer_limit()) * steer_;
  for (int i = 0; i < count; ++i) {
    const bool steers = steers_[static_cast<size_t>(i)];
    // The rear wheels drive; a car with no rear wheels drives on all of them.
    const bool driven = !steers || rear == 0;
    float drive_force =
        driven ? demand.drive_force / static_cast<float>(rear ? rear : count) : 0.0f;
    float brake = demand.brake * brake_force / static_cast<float>(count);
    // A non-steering wheel exists here, so rear is at least 1 in the division. Drive is cut so
    // that the engine does not push against the handbrake.
    if (handbrake && !steers) {
      brake += handbrake_force / static_cast<float>(rear);
      drive_force = 0.0f;
    }
    const float steer = steers ? wheel_steer(rests_[static_cast<size_t>(i)], centre) : 0.0f;
    // The brake goes over as an impulse for this step, the drive as a force. A full 70000 N over
    // four wheels is 17500 N each, or 350 N·s in 0.02 s.
    wheels_.chassis().set_wheel(i, steer, drive_force, brake * dt);
  }
}

float CarController::steer_limit() const {
  // With the defaults, 35 km/h is halfway to the fade speed and gives 21.5 degrees. A fade speed
  // of zero or less applies the high-speed angle throughout and avoids the division.
  const float t =
      steer_fade_speed > 0.0f ? std::clamp(speed_kmh_ / steer_fade_speed, 0.0f, 1.0f) : 1.0f;
  return max_steer_angle + (high_speed_steer_angle - max_steer_angle) * t;
}

// Ackermann steering: every steering wheel points across the same turning
// centre, level with the rear wheels, so the inner wheel turns further.
float CarController::wheel_steer(glm::vec3 rest, float centre_angle) const {
  // Straight ahead has no turning centre, as the tangent is zero. For wheelbase 6 and 30 degrees
  // the centre lies at x 10.39; front wheels at x 1 and -1 then turn 32.6 and 27.8 degrees.
  if (centre_angle == 0.0f || wheelbase_ <= 0.0f) return centre_angle;
  const float turn_centre_x = wheelbase_ / std::tan(centre_angle);
  return std::atan((rest.z - rear_z_) / (turn_centre_x - rest.x));
}

void CarController::update() {
  if (!wheels_.built() || !body_) return;
  read_speed();
  if (engine::Application::drawing()) wheels_.place(wheel_objects, transform());
  play_sounds();
}

void CarController::read_speed() {
  // Along the ground only: Bullet's last step ends with the suspension's upward push in it.
  const glm::vec3 up = transform().up();
  glm::vec3 v = body_->velocity();
  // The bus's own up is taken out, not the world's, so speed along a slope counts in full.
  v -= up * glm::dot(v, up);
  speed_kmh_ = glm::length(v) * 3.6f;
  forward_speed_ = glm::dot(v, transform().forward());
}

void CarController::play_sounds() {
  if (takes_input() && engine::Input::get_action_down(engine::Action::horn))
    restart(horn_sound.get());
  if (engine::AudioSource* sound = engine_sound.get()) {
    // At least 1, so equal idle and top speeds do not divide by zero. The pitch input runs from 0
    // at idle to 1 at max_rpm.
    const float span = std::max(max_rpm - idle_rpm, 1.0f);
    sound->pitch = engine::synth::engine_pitch((rpm() - idle_rpm) / span);
  }
}

REGISTER_COMPONENT(CarController, "CarController") {
  // The tuning fields further down are inherited, so their member pointers belong to a base class
  // and the value type is spelled out for them.
  t.field("fuel_input", &CarController::fuel_input)
      .field("wheel_objects", &CarController::wheel_objects)
      .field("max_steer_angle", &CarController::max_steer_angle)
      .field("high_speed_steer_angle", &CarController::high_speed_steer_angle)
      .field("steer_fade_speed", &CarController::steer_fade_speed)
      .field("steer_speed", &CarController::steer_speed)
      .field("brake_force", &CarController::brake_force)
      .field("handbrake_force", &CarController::handbrake_force)
      .field("controls", &CarController::controls)
      .field("horn_sound", &CarController::horn_sound)
      .field("engine_sound", &CarController::engine_sound);
  // Wheels and chassis.
  t.field<float>("wheel_radius", &CarController::wheel_radius)
      .field<float>("suspension_rest_length", &CarController::suspension_rest_length)
      .field<float>("suspension_travel", &CarController::suspension_travel)
      .field<float>("suspension_stiffness", &CarController::suspension_stiffness)
      .field<float>("damping_compression", &CarController::damping_compression)
      .field<float>("damping_relaxation", &CarController::damping_relaxation)
      .field<float>("max_suspension_force", &CarController::max_suspension_force)
      .field<float>("centre_of_mass_height", &CarController::centre_of_mass_height)
      .field<float>("roll_influence", &CarController::roll_influence)
      .field<float>("anti_roll", &CarController::anti_roll)
      .field<float>("air_drag", &CarController::air_drag)
      .field<float>("rolling_resistance", &CarController::rolling_resistance)
      .field<float>("bounce", &CarController::bounce);
  // Engine and gearbox.
  t.field<float>("engine_torque", &CarController::engine_torque)
      .field<std::vector<glm::vec2>>("torque_curve", &CarController::torque_curve)
      .field<float>("idle_rpm", &CarController::idle_rpm)
      .field<float>("max_rpm", &CarController::max_rpm)
      .field<float>("shift_up_rpm", &CarController::shift_up_rpm)
      .field<float>("shift_down_rpm", &CarController::shift_down_rpm)
      .field<std::vector<float>>("gear_ratios", &CarController::gear_ratios)
      .field<float>("reverse_ratio", &CarController::reverse_ratio)
      .field<float>("final_drive", &CarController::final_drive)
      .field<float>("drivetrain_efficiency", &CarController::drivetrain_efficiency)
      .field<float>("top_speed", &CarController::top_speed)
      .field<float>("reverse_top_speed", &CarController::reverse_top_speed)
      .field<float>("shift_time", &CarController::shift_time)
      .field<float>("reverse_delay", &CarController::reverse_delay)
      .field<float>("standstill_speed", &CarController::standstill_speed)
      .field<float>("coast_brake", &CarController::coast_brake);
}

}  // namespace vehicle
