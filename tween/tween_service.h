#pragma once
// The tween service: moves objects' local positions, turns their rotations and
// drives any float setter over time. Tweens step after the late updates, in
// scaled game time unless set to real time, and die with their target object.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/frame/engine.h"
#include "tween/tween.h"

namespace tween {

// to: turn to the rotation given as Euler angles, the short way round.
// by_local: turn by the Euler angles about the object's own axes, added to its
// starting rotation (a turn of 360 or more goes all the way round).
enum class RotateMode { to, by_local };

class TweenService : public engine::System {
 public:
  static constexpr engine::SystemSlot kSlot = engine::SystemSlot::tweens;
  static TweenService& get() { return engine::Engine::get().system<TweenService>(); }

  std::shared_ptr<Tween> local_move(engine::GameObject& target, glm::vec3 to, float duration);
  std::shared_ptr<Tween> local_rotate(engine::GameObject& target, glm::vec3 euler_degrees,
                                      float duration, RotateMode mode = RotateMode::to);
  // Calls setter with the value from `from` to `to`; with an owner it dies with that object.
  std::shared_ptr<Tween> value(engine::GameObject* owner, float from, float to, float duration,
                               std::function<void(float)> setter);

  // Kills every tween of the target; returns how many. Killed tweens stay where they are.
  int kill(const engine::GameObject& target);
  int active_count() const;

  void after_late_update() override;
  void scene_unloaded() override;

 private:
  std::shared_ptr<Tween> add(std::shared_ptr<Tween> tween);
  std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace tween
