/*
 * Each update measures the gap to the target in distance and angle, then either snaps or moves
 * part of the way. Both steps are proportional to the gap just measured, which makes the motion
 * slow down by itself.
 */
#include "game/frontend/StoreCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"

namespace {

constexpr float kGlideRate = 4.0f;
constexpr float kTurnRate = 40.0f;

float degrees_between(glm::quat a, glm::quat b) {
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped. The cap at 1 keeps rounding from pushing acos out of its domain, which would give
  // NaN.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

glm::vec3 move_towards(glm::vec3 from, glm::vec3 to, float step) {
  const glm::vec3 way = to - from;
  const float length = glm::length(way);
  return length <= step || length == 0.0f ? to : from + way / length * step;
}

// Toward `to` the shorter way round, by at most `step` degrees.
float move_towards_angle(float from, float to, float step) {
  // The remainder lies within -180 to 180: from 350 to 10 the difference of -340 becomes 20, so
  // the turn goes forward through 360.
  const float delta = std::remainder(to - from, 360.0f);
  return std::abs(delta) <= step ? from + delta : from + std::copysign(step, delta);
}

}  // namespace

void StoreCamera::update() {
  const engine::GameObject* view = target.get();
  if (!view) return;
  engine::Transform& camera = game_object()->transform();
  const engine::Transform& goal = view->transform();
  distance = glm::distance(camera.position(), goal.position());
  const float angle = degrees_between(camera.rotation(), goal.rotation());
  if (distance <= kSnapDistance && std::abs(angle) <= kSnapDegrees) {
    camera.set_rotation(goal.rotation());
    camera.set_position(goal.position());
    return;
  }
  const float dt = engine::Time::delta_time();
  camera.set_position(move_towards(camera.position(), goal.position(), dt * distance * kGlideRate));
  const glm::vec3 from = camera.euler_angles(), to = goal.euler_angles();
  // A 30 degree gap in a 1/60 s frame allows 20 degrees on each axis.
  const float step = std::abs(angle) * dt * kTurnRate;
  camera.set_euler_angles({move_towards_angle(from.x, to.x, step),
                           move_towards_angle(from.y, to.y, step),
                           move_towards_angle(from.z, to.z, step)});
}

REGISTER_COMPONENT(StoreCamera, "StoreCamera") {
  t.field("target", &StoreCamera::target).field("distance", &StoreCamera::distance);
}
