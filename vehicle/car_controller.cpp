#include "vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/input/input.h"
#include "engine/physics/bullet_glue.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"
#include "vehicle/ground_surface.h"
#include "vehicle/restart.h"
#include "vehicle/tyre_grip.h"

namespace vehicle {
namespace {

constexpr float kGravity = 9.81f;
// Wheel objects closer than this are two tyre sets on one wheel.
constexpr float kSamePlace = 0.01f;
// Wheels further forward than this from the middle of the wheelbase steer.
constexpr float kFrontMargin = 0.05f;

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

CarController* CarController::active() {
  auto c = active_slot().lock();
  return c && c->alive() ? static_cast<CarController*>(c.get()) : nullptr;
}

int CarController::wheel_count() const {
  return chassis_ ? chassis_->wheel_count() : 0;
}

bool CarController::wheel_on_ground(int wheel) const {
  return chassis_ && wheel >= 0 && wheel < chassis_->wheel_count() && chassis_->in_contact(wheel);
}

bool CarController::wheel_sliding(int wheel) const {
  return chassis_ && wheel >= 0 && wheel < chassis_->wheel_count() && chassis_->sliding(wheel);
}

bool CarController::drivable() const {
  engine::RigidBody* body = body_.get();
  return body && body->is_active_and_enabled() && !body->is_kinematic();
}

void CarController::on_enable() {
  active_slot() = weak_from_this();
  if (!chassis_)
    if (auto* body = game_object()->get_component<engine::RigidBody>()) build_chassis(*body);
  if (chassis_)
    chassis_->join(engine::Engine::get().system<engine::PhysicsWorld>().dynamics_world());
}

void CarController::on_disable() {
  if (chassis_) chassis_->leave();
}

void CarController::build_chassis(engine::RigidBody& body) {
  body_.reset(&body);
  chassis_ = std::make_unique<RaycastChassis>(body.bullet_body(), [this] { return drivable(); });
  gather_wheels();
  if (wheels_.empty()) return;
  sort_axles();
  // Hang each wheel so that under the bus's weight it sits where its object was placed.
  const float sag =
      std::clamp(kGravity / (static_cast<float>(wheels_.size()) * suspension_stiffness), 0.0f,
                 suspension_travel);
  for (const Wheel& w : wheels_)
    chassis_->add_wheel(w.rest + glm::vec3(0.0f, suspension_rest_length - sag, 0.0f), w.steers,
                        *this);
  chassis_->pair_axles();
}

void CarController::gather_wheels() {
  const std::vector<glm::vec3> rests = wheel_rest_positions();
  wheel_of_object_.assign(rests.size(), -1);
  for (size_t i = 0; i < rests.size(); ++i) {
    if (!wheel_objects[i]) continue;
    auto same = std::find_if(wheels_.begin(), wheels_.end(), [&](const Wheel& w) {
      return glm::distance(w.rest, rests[i]) < kSamePlace;
    });
    wheel_of_object_[i] = static_cast<int>(same - wheels_.begin());
    if (same == wheels_.end()) wheels_.push_back({rests[i], false});
  }
}

// Wheels ahead of the middle steer; the wheelbase runs from them to the rest.
void CarController::sort_axles() {
  auto [back, front] = std::minmax_element(wheels_.begin(), wheels_.end(),
                                           [](auto& a, auto& b) { return a.rest.z < b.rest.z; });
  const float middle = (back->rest.z + front->rest.z) * 0.5f;
  float front_sum = 0.0f, rear_sum = 0.0f;
  int front_count = 0;
  for (Wheel& w : wheels_) {
    w.steers = w.rest.z > middle + kFrontMargin;
    (w.steers ? front_sum : rear_sum) += w.rest.z;
    front_count += w.steers ? 1 : 0;
  }
  const int rear_count = static_cast<int>(wheels_.size()) - front_count;
  rear_z_ = rear_count ? rear_sum / rear_count : 0.0f;
  wheelbase_ = front_count && rear_count ? front_sum / front_count - rear_z_ : 0.0f;
}

std::vector<glm::vec3> CarController::wheel_rest_positions() const {
  const engine::Transform& root = transform();
  const glm::quat to_local = glm::inverse(root.rotation());
  std::vector<glm::vec3> out;
  for (const auto& ref : wheel_objects) {
    engine::GameObject* wheel = ref.get();
    out.push_back(wheel ? to_local * (wheel->transform().position() - root.position())
                        : glm::vec3(0));
  }
  return out;
}

bool CarController::takes_input() const {
  return active() == this && (!controls || controls->active_in_hierarchy());
}

void CarController::fixed_update() {
  if (!chassis_) return;
  if (!body_) {
    // The body went away; so does everything that pushed it.
    chassis_.reset();
    return;
  }
  read_speed();
  if (!drivable()) return;
  chassis_->tune(*this);
  read_ground();
  drive(engine::Time::fixed_delta_time());
}

// Each wheel's grip for the coming step, from what it stood on in the last one.
void CarController::read_ground() {
  for (int i = 0; i < chassis_->wheel_count(); ++i) {
    const btCollisionObject* hit = chassis_->ground(i);
    engine::Collider* collider = hit ? engine::collider_of(*hit, 0) : nullptr;
    const GroundSurface* ground =
        collider ? collider->game_object()->get_component<GroundSurface>() : nullptr;
    const Surface surface = ground ? ground->kind() : Surface::asphalt;
    chassis_->set_wheel_grip(i, tyres_on(i).on(surface),
                             ground ? ground->rolling_resistance : 0.0f);
  }
}

// The tyre set shown on a wheel: the first of its wheel objects that is shown.
const SurfaceGrip& CarController::tyres_on(int wheel) const {
  for (size_t k = 0; k < wheel_objects.size() && k < wheel_of_object_.size(); ++k) {
    engine::GameObject* object = wheel_objects[k].get();
    if (wheel_of_object_[k] != wheel || !object || !object->active_in_hierarchy()) continue;
    if (const TyreGrip* grip = object->get_component_in_parent<TyreGrip>()) return *grip;
    break;
  }
  return tyres;
}

void CarController::drive(float dt) {
  Pedals pedals;
  float steer_input = 0.0f;
  bool handbrake = false;
  if (takes_input()) {
    using engine::Action;
    using engine::Input;
    pedals.throttle = std::max(0.0f, Input::get_action(Action::throttle));
    pedals.brake = std::max(0.0f, Input::get_action(Action::brake));
    steer_input = std::clamp(Input::get_action(Action::steer), -1.0f, 1.0f);
    handbrake = Input::get_action(Action::handbrake) >= engine::kActionPressed;
  }
  steer_ = move_towards(steer_, steer_input, steer_speed * dt);
  const WheelDemand demand =
      powertrain_.update(*this, pedals, fuel_input, forward_speed_, wheel_radius, dt);

  const int count = static_cast<int>(wheels_.size());
  const int rear = static_cast<int>(
      std::count_if(wheels_.begin(), wheels_.end(), [](const Wheel& w) { return !w.steers; }));
  const float centre = glm::radians(steer_limit()) * steer_;
  for (int i = 0; i < count; ++i) {
    const Wheel& w = wheels_[static_cast<size_t>(i)];
    // The rear wheels drive; a car with no rear wheels drives on all of them.
    const bool driven = !w.steers || rear == 0;
    float drive_force =
        driven ? demand.drive_force / static_cast<float>(rear ? rear : count) : 0.0f;
    float brake = demand.brake * brake_force / static_cast<float>(count);
    if (handbrake && !w.steers) {
      brake += handbrake_force / static_cast<float>(rear);
      drive_force = 0.0f;
    }
    chassis_->set_wheel(i, w.steers ? wheel_steer(w, centre) : 0.0f, drive_force, brake * dt);
  }
}

float CarController::steer_limit() const {
  const float t =
      steer_fade_speed > 0.0f ? std::clamp(speed_kmh_ / steer_fade_speed, 0.0f, 1.0f) : 1.0f;
  return max_steer_angle + (high_speed_steer_angle - max_steer_angle) * t;
}

// Ackermann steering: every steering wheel points across the same turning
// centre, level with the rear wheels, so the inner wheel turns further.
float CarController::wheel_steer(const Wheel& wheel, float centre_angle) const {
  if (centre_angle == 0.0f || wheelbase_ <= 0.0f) return centre_angle;
  const float turn_centre_x = wheelbase_ / std::tan(centre_angle);
  return std::atan((wheel.rest.z - rear_z_) / (turn_centre_x - wheel.rest.x));
}

void CarController::update() {
  if (!chassis_ || !body_) return;
  read_speed();
  place_wheel_objects();
  play_sounds();
}

void CarController::read_speed() {
  // Along the ground only: Bullet's last step ends with the suspension's upward push in it.
  const glm::vec3 up = transform().up();
  glm::vec3 v = body_->velocity();
  v -= up * glm::dot(v, up);
  speed_kmh_ = glm::length(v) * 3.6f;
  forward_speed_ = glm::dot(v, transform().forward());
}

// Wheel poses are taken relative to the body and laid onto the bus's object, so
// wheels stay on the bus even when code has just moved it.
void CarController::place_wheel_objects() {
  const engine::Transform& root = transform();
  const glm::quat body_rotation = root.rotation();
  const glm::vec3 body_position = root.position();
  for (size_t i = 0; i < wheel_objects.size() && i < wheel_of_object_.size(); ++i) {
    engine::GameObject* object = wheel_objects[i].get();
    if (!object || wheel_of_object_[i] < 0) continue;
    const WheelPose pose = chassis_->wheel_pose_local(wheel_of_object_[i]);
    object->transform().set_position(body_position + body_rotation * pose.position);
    object->transform().set_rotation(body_rotation * pose.rotation);
  }
}

void CarController::play_sounds() {
  if (takes_input() && engine::Input::get_action_down(engine::Action::horn))
    restart(horn_sound.get());
  if (engine::AudioSource* sound = engine_sound.get()) {
    const float span = std::max(max_rpm - idle_rpm, 1.0f);
    sound->pitch = engine::synth::engine_pitch((rpm() - idle_rpm) / span);
  }
}

REGISTER_COMPONENT(CarController, "CarController") {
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
