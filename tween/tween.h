#pragma once
// One running tween: a value driven from its start to its end over a duration
// with an easing curve, once, several times or endlessly. Made by the
// TweenService; settings chain: service.local_move(o, to, 1)->set_ease(..).set_loops(-1).
#include <functional>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "tween/ease.h"

namespace tween {

// restart: every loop plays from the start again; yoyo: every other loop plays backwards.
enum class LoopType { restart, yoyo };

class Tween {
 public:
  // `apply` receives the eased progress, 0 at the start and 1 at the end.
  Tween(engine::GameObject* target, float duration, std::function<void(float)> apply);

  Tween& set_ease(Ease ease);
  // How many times it plays; -1 plays endlessly.
  Tween& set_loops(int loops, LoopType type = LoopType::restart);
  // Real time instead of scaled game time.
  Tween& set_unscaled(bool unscaled);
  Tween& on_complete(std::function<void()> callback);

  void kill() { killed_ = true; }
  // False once it completed, was killed, or its target object is gone.
  bool is_active() const;
  bool unscaled() const { return unscaled_; }
  int completed_loops() const { return completed_loops_; }
  engine::GameObject* target() const { return target_.get(); }
  bool has_target() const { return has_target_; }

  // Moves the tween on by dt seconds and applies the value.
  void step(float dt);

 private:
  void apply_at(float elapsed);

  engine::Ref<engine::GameObject> target_;
  bool has_target_;
  float duration_;
  std::function<void(float)> apply_;
  Ease ease_ = Ease::linear;
  int loops_ = 1;
  LoopType loop_type_ = LoopType::restart;
  bool unscaled_ = false;
  std::function<void()> on_complete_;
  float elapsed_ = 0.0f;
  int completed_loops_ = 0;
  bool finished_ = false;
  bool killed_ = false;
};

}  // namespace tween
