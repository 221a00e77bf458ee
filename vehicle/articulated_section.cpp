#include "vehicle/articulated_section.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/registry.h"

namespace vehicle {
namespace {

glm::vec2 ground(glm::vec3 p) {
  return {p.x, p.z};
}

float yaw_of(glm::vec2 direction) {
  return glm::degrees(std::atan2(direction.x, direction.y));
}

}  // namespace

void ArticulatedSection::start() {
  base_position_ = transform().local_position();
  base_rotation_ = transform().local_rotation();
  const engine::Transform* front = transform().parent();
  const float length = std::max(joint_z - axle_z, 0.1f);
  axle_ = front ? ground(front->transform_point({0.0f, 0.0f, joint_z - length}))
                : glm::vec2(0.0f, axle_z);
}

void ArticulatedSection::late_update() {
  const engine::Transform* front = transform().parent();
  if (!front) return;
  const float length = std::max(joint_z - axle_z, 0.1f);
  const glm::vec2 joint = ground(front->transform_point({0.0f, 0.0f, joint_z}));
  const glm::vec2 ahead = ground(front->transform_point({0.0f, 0.0f, joint_z + 1.0f})) - joint;
  // The axle only rolls: it is pulled straight towards the joint, never sideways.
  glm::vec2 towards = joint - axle_;
  if (glm::length(towards) < 1e-4f) towards = ahead;
  const float front_yaw = yaw_of(ahead);
  angle_ = std::remainder(yaw_of(towards) - front_yaw, 360.0f);
  angle_ = std::clamp(angle_, -max_angle, max_angle);
  const float a = glm::radians(front_yaw + angle_);
  axle_ = joint - length * glm::vec2(std::sin(a), std::cos(a));
  place();
  swing_wheels();
}

void ArticulatedSection::swing_wheels() const {
  const engine::Transform* front = transform().parent();
  const glm::vec3 joint = front->transform_point({0.0f, 0.0f, joint_z});
  const glm::quat swing = glm::angleAxis(glm::radians(angle_), front->up());
  for (const auto& ref : wheels) {
    engine::GameObject* wheel = ref.get();
    if (!wheel) continue;
    engine::Transform& t = wheel->transform();
    t.set_position(joint + swing * (t.position() - joint));
    t.set_rotation(swing * t.rotation());
  }
}

void ArticulatedSection::place() {
  // Swing about the joint: a point p of the section lands at J + R (p - J).
  const glm::quat swing = glm::angleAxis(glm::radians(angle_), glm::vec3(0, 1, 0));
  const glm::vec3 joint{0.0f, 0.0f, joint_z};
  transform().set_local_position(joint + swing * (base_position_ - joint));
  transform().set_local_rotation(swing * base_rotation_);
}

REGISTER_COMPONENT(ArticulatedSection, "ArticulatedSection") {
  t.field("joint_z", &ArticulatedSection::joint_z)
      .field("axle_z", &ArticulatedSection::axle_z)
      .field("max_angle", &ArticulatedSection::max_angle)
      .field("wheels", &ArticulatedSection::wheels);
}

}  // namespace vehicle
