/*
 * Poses the limbs from the distance covered since the last frame. late_update turns that distance
 * into a phase and a pace, eases the swing towards the amplitude the pace asks for, and hands the
 * resulting angles to pose_limb.
 */
#include "game/actors/RunCycle.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/frame/application.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kRunArmBend = -35.0f;  // forearms forward while running
// How quickly the swing follows a change of pace, per second.
constexpr float kEase = 8.0f;
}  // namespace

void RunCycle::start() {
  last_ = transform().position();
}

void RunCycle::late_update() {
  const glm::vec3 now = transform().position();
  const float moved = glm::length(glm::vec2(now.x - last_.x, now.z - last_.z));
  last_ = now;
  const float dt = engine::Time::delta_time();
  const auto* anim = game_object()->get_component<engine::Animator>();
  const bool running = anim && anim->state() == "run";
  // One stride is a full turn of the phase: 0.7 m at the default stride of 1.4 adds half a turn.
  phase_ = std::fmod(phase_ + kTwoPi * moved / stride, kTwoPi);
  // A frame that took no time counts as standing still, which avoids dividing by zero.
  const float pace = dt > 0.0f ? std::min(1.0f, moved / dt / full_speed) : 0.0f;
  const float wanted = pace * (running ? run_swing : walk_swing);
  // The cap at 1 stops a long frame from overshooting; a frame of 0.05 s closes 40% of the gap.
  swing_ += (wanted - swing_) * std::min(1.0f, kEase * dt);
  const float s = std::sin(phase_) * swing_;
  // Phase and swing advance even when nothing is drawn; only the posing is skipped.
  if (!engine::Application::drawing()) return;
  const float bend = running ? kRunArmBend * pace : 0.0f;
  // Each arm gets the sign of the opposite leg, as in a natural walk.
  pose_limb("LegL", s, 0.0f);
  pose_limb("LegR", -s, 0.0f);
  pose_limb("ArmL", -s, bend);
  pose_limb("ArmR", s, bend);
}

void RunCycle::pose_limb(const char* name, float degrees, float bend) {
  if (engine::Transform* limb = transform().find(name))
    limb->set_local_euler_angles({degrees + bend, 0.0f, 0.0f});
}

REGISTER_COMPONENT(RunCycle, "RunCycle") {
  t.field("stride", &RunCycle::stride)
      .field("walk_swing", &RunCycle::walk_swing)
      .field("run_swing", &RunCycle::run_swing)
      .field("full_speed", &RunCycle::full_speed);
}
