/*
 * Advances one tween and passes eased progress to its callback. Each step adds time, counts off
 * finished loops, applies the value and, on finishing, calls the completion callback last. Once
 * finished, killed or without its target, a tween ignores further steps.
 */
#include "tween/tween.h"

namespace tween {

Tween::Tween(engine::GameObject* target, float duration, std::function<void(float)> apply)
    : target_(target),
      has_target_(target != nullptr),
      duration_(duration),
      apply_(std::move(apply)) {}

Tween& Tween::set_ease(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::set_loops(int loops, LoopType type) {
  // Any negative count becomes -1, the one value step treats as endless.
  loops_ = loops < 0 ? -1 : loops;
  loop_type_ = type;
  return *this;
}

Tween& Tween::set_unscaled(bool unscaled) {
  unscaled_ = unscaled;
  return *this;
}

Tween& Tween::on_complete(std::function<void()> callback) {
  on_complete_ = std::move(callback);
  return *this;
}

bool Tween::is_active() const {
  // has_target_ tells a target that has gone from one that was never given.
  return !finished_ && !killed_ && (!has_target_ || target_.get() != nullptr);
}

void Tween::step(float dt) {
  if (!is_active()) return;
  if (loops_ == 0 || duration_ <= 0.0f) {
    if (loops_ != 0) apply_(apply_ease(ease_, 1.0f));
    finished_ = true;
  } else {
    elapsed_ += dt;
    // Time past the end of a loop carries into the next, so loops keep their rhythm.
    while (elapsed_ >= duration_ && !finished_) {
      ++completed_loops_;
      if (loops_ != -1 && completed_loops_ >= loops_) {
        finished_ = true;
        elapsed_ = duration_;
      } else {
        elapsed_ -= duration_;
      }
    }
    apply_at(elapsed_);
  }
  if (finished_ && on_complete_) on_complete_();
}

void Tween::apply_at(float elapsed) {
  float t = elapsed / duration_;
  // A finished yoyo rests where its last loop ended.
  const int loop = finished_ ? completed_loops_ - 1 : completed_loops_;
  // After two finished yoyo loops, loop is 1 and t flips from 1 to 0, back at the start.
  if (loop_type_ == LoopType::yoyo && loop % 2 == 1) t = 1.0f - t;
  apply_(apply_ease(ease_, t));
}

}  // namespace tween
