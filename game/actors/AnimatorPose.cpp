/*
 * Moves one progress value towards 1 or 0 and derives the whole pose from it and the start pose. A
 * state change midway therefore turns the motion round from where it is, without a jump.
 */
#include "game/actors/AnimatorPose.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"

void AnimatorPose::start() {
  start_position_ = transform().local_position();
  start_rotation_ = transform().local_rotation();
}

void AnimatorPose::update() {
  const auto* animator = game_object()->get_component_in_parent<engine::Animator>();
  const bool towards = animator && animator->state() == state;
  // The floor keeps a zero duration from dividing by zero; a 0.016 s frame then gives a step of
  // 16, which the clamp below cuts to a full swing.
  const float step = engine::Time::delta_time() / std::max(seconds, 1e-3f);
  const float next = std::clamp(progress_ + (towards ? step : -step), 0.0f, 1.0f);
  // At either end nothing is written, so the transform is left alone while at rest.
  if (next == progress_) return;
  progress_ = next;
  apply();
}

void AnimatorPose::apply() {
  // Eased at both ends, as a plank on a hinge or a lift would move.
  const float t = progress_ * progress_ * (3.0f - 2.0f * progress_);
  // At progress 0.25, t is 0.0625 * 2.5, about 0.16, so the start is slower than linear.
  const glm::vec3 p = glm::mix(start_position_, position, t);
  const glm::quat q = glm::slerp(start_rotation_, engine::euler_degrees_to_quat(rotation), t);
  transform().set_local_position(p);
  transform().set_local_rotation(q);
}

REGISTER_COMPONENT(AnimatorPose, "AnimatorPose") {
  t.field("state", &AnimatorPose::state)
      .field("position", &AnimatorPose::position)
      .field("rotation", &AnimatorPose::rotation)
      .field("seconds", &AnimatorPose::seconds);
}
