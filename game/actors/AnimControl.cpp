/*
 * Plays an Animator forward on request and flips its reverse flag later from a timed routine.
 * AnimPLay closes the abcd gate and starts the timer; SetReverse opens the gate again, whether the
 * timer or an outside caller runs it.
 */
#include "game/actors/AnimControl.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace {
constexpr double kReverseAfter = 3.0;  // seconds of real time
constexpr const char* kReverse = "reverseAnim";
// AnimPLay starts and stops the routine by this name, so it must match the registration below.
constexpr const char* kTimer = "reverse_timer";
}  // namespace

void AnimControl::start() {
  anim.reset(game_object()->get_component<engine::Animator>());
  if (engine::Animator* a = anim.get()) a->set_enabled(false);
}

void AnimControl::AnimPLay() {
  if (abcd) return;
  ++temp;
  engine::Animator* a = anim.get();
  if (!a) return;
  a->set_enabled(true);
  a->set_bool(kReverse, false);
  abcd = true;
  start_routine(kTimer);
  // An outside SetReverse opens the gate but leaves temp at 1, so the next start counts 2 and
  // becomes an immediate reverse, with its timer stopped.
  if (!a->get_bool(kReverse) && temp >= 2) {
    temp = 0;
    stop_routine(kTimer);
    SetReverse();
  }
}

engine::Routine AnimControl::reverse_timer() {
  abcd = true;
  co_await engine::wait_realtime(kReverseAfter);
  // Fetched again after the wait, during which the Animator may have gone. If it is already
  // reversing, temp and abcd are left as they are.
  engine::Animator* a = anim.get();
  if (a && !a->get_bool(kReverse)) {
    SetReverse();
    temp = 0;
  }
}

void AnimControl::SetReverse() {
  if (engine::Animator* a = anim.get()) a->set_bool(kReverse, true);
  abcd = false;
}

void AnimControl::DisAbleAnim() {
  if (engine::Animator* a = anim.get()) a->set_enabled(false);
}

REGISTER_COMPONENT(AnimControl, "AnimControl") {
  t.field("temp", &AnimControl::temp)
      .field("abcd", &AnimControl::abcd)
      .method("AnimPLay", &AnimControl::AnimPLay)
      .method("SetReverse", &AnimControl::SetReverse)
      .method("DisAbleAnim", &AnimControl::DisAbleAnim)
      .routine(kTimer, &AnimControl::reverse_timer);
}
