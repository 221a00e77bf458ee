/*
 * Eases a stored heading towards the target's, then eases the camera towards a point behind that
 * heading and aims it at the target. Each late update works in that order, since the place is
 * computed from the heading. The first one that finds a target goes through snap instead, which
 * sets both outright.
 */
#include "vehicle/car_camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/reflect/registry.h"
#include "engine/store/settings.h"
#include "engine/time/clock.h"

namespace vehicle {
namespace {
constexpr const char* kDistanceSetting = "camera_distance";
}  // namespace

// A strong reference: the last camera started stays allocated until this is replaced or cleared.
std::shared_ptr<CarCamera> CarCamera::instance;

namespace {

float heading_of(const engine::Transform& t) {
  const glm::vec3 f = t.forward();
  return std::atan2(f.x, f.z);
}

// The signed shortest turn from one heading to another.
float angle_between(float from, float to) {
  // From 3.0 to -3.0 the plain difference is -6.0; the remainder is 0.28, the short way across the
  // ±pi seam.
  return std::remainder(to - from, glm::two_pi<float>());
}

// The share of the remaining way covered in dt at a rate, the same at any frame rate.
float glide(float rate, float dt) {
  // At rate 5, one step of 0.1 s covers 0.39 of the way, and so do two steps of 0.05 s.
  return 1.0f - std::exp(-rate * dt);
}

// Built on first use, so the callback can be set even during static initialisation.
CarCamera::SetUp& set_up_callback() {
  static CarCamera::SetUp set_up;
  return set_up;
}

}  // namespace

void CarCamera::set_set_up(SetUp set_up) {
  set_up_callback() = std::move(set_up);
}

void CarCamera::start() {
  instance = std::static_pointer_cast<CarCamera>(shared_from_this());
  find_target();
  if (const SetUp& set_up = set_up_callback()) set_up(*this);
}

bool CarCamera::find_target() {
  if (!target)
    if (engine::GameObject* player = game_object()->scene().find_with_tag("Player"))
      target.reset(player);
  return static_cast<bool>(target);
}

void CarCamera::late_update() {
  if (!find_target()) return;
  if (!placed_) return snap();
  const float dt = engine::Time::delta_time();
  yaw_ += angle_between(yaw_, heading_of(target->transform())) * glide(turn_speed, dt);
  engine::Transform& t = transform();
  t.set_position(glm::mix(t.position(), place(), glide(follow_speed, dt)));
  look();
}

void CarCamera::snap() {
  if (!find_target()) return;
  yaw_ = heading_of(target->transform());
  transform().set_position(place());
  look();
  placed_ = true;
}

void CarCamera::next_view() {
  // An empty list would make the modulo divide by zero; with two scales the index goes 0, 1, 0.
  view = view_scales.empty() ? 0 : (view + 1) % static_cast<int>(view_scales.size());
}

// The player's "camera_distance" setting (0.6 to 1.6, default 1) scales every view.
float CarCamera::view_scale() const {
  const float player = std::clamp(
      static_cast<float>(engine::settings().get_number(kDistanceSetting, 1.0)), 0.6f, 1.6f);
  // An index outside the list leaves the player's scale alone to apply.
  if (view < 0 || view >= static_cast<int>(view_scales.size())) return player;
  return view_scales[static_cast<size_t>(view)] * player;
}

glm::vec3 CarCamera::place() const {
  // Heading 0 faces +Z, so behind is -Z.
  const glm::vec3 behind(-std::sin(yaw_), 0.0f, -std::cos(yaw_));
  const float scale = view_scale();
  return target->transform().position() + behind * (distance * scale) +
         glm::vec3(0.0f, height * scale, 0.0f);
}

void CarCamera::look() {
  transform().look_at(target->transform().position() + glm::vec3(0.0f, look_height, 0.0f));
}

REGISTER_COMPONENT(CarCamera, "CarCamera") {
  t.field("target", &CarCamera::target)
      .field("distance", &CarCamera::distance)
      .field("height", &CarCamera::height)
      .field("look_height", &CarCamera::look_height)
      .field("follow_speed", &CarCamera::follow_speed)
      .field("turn_speed", &CarCamera::turn_speed)
      .field("view_scales", &CarCamera::view_scales)
      .field("view", &CarCamera::view)
      .method("snap", &CarCamera::snap)
      .method("next_view", &CarCamera::next_view)
      .instance_field("instance", &CarCamera::instance);
}

}  // namespace vehicle
