/*
 * Creates tweens, keeps them in one list and steps them once a frame after the late updates. Each
 * factory method captures the start value when called and wraps the change in a callback that the
 * Tween feeds with eased progress. Killing only marks a tween; the sweep at the end of the frame's
 * stepping removes it along with the finished ones.
 */
#include "tween/tween_service.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/time/clock.h"

namespace tween {

[[maybe_unused]] const bool tween_service_registered = engine::register_system<TweenService>();

// The list shares ownership, so a caller may drop the returned handle and the tween still runs.
std::shared_ptr<Tween> TweenService::add(std::shared_ptr<Tween> tween) {
  tweens_.push_back(tween);
  return tween;
}

std::shared_ptr<Tween> TweenService::local_move(engine::GameObject& target, glm::vec3 to,
                                                float duration) {
  engine::Transform* t = &target.transform();
  const glm::vec3 from = t->local_position();
  // The raw transform pointer is used only while the target lives, because Tween::step checks the
  // target before applying.
  return add(std::make_shared<Tween>(
      &target, duration, [t, from, to](float k) { t->set_local_position(glm::mix(from, to, k)); }));
}

std::shared_ptr<Tween> TweenService::local_rotate(engine::GameObject& target,
                                                  glm::vec3 euler_degrees, float duration,
                                                  RotateMode mode) {
  engine::Transform* t = &target.transform();
  const glm::quat from = t->local_rotation();
  if (mode == RotateMode::by_local)
    return add(std::make_shared<Tween>(&target, duration, [t, from, euler_degrees](float k) {
      // Scaling the angles keeps whole turns: 720 degrees at k = 0.5 is 360, whereas a slerp
      // between end rotations would lose them.
      t->set_local_rotation(from * engine::euler_degrees_to_quat(euler_degrees * k));
    }));
  const glm::quat to = engine::euler_degrees_to_quat(euler_degrees);
  return add(std::make_shared<Tween>(&target, duration, [t, from, to](float k) {
    t->set_local_rotation(glm::slerp(from, to, k));
  }));
}

std::shared_ptr<Tween> TweenService::value(engine::GameObject* owner, float from, float to,
                                           float duration, std::function<void(float)> setter) {
  return add(std::make_shared<Tween>(
      owner, duration,
      [from, to, setter = std::move(setter)](float k) { setter(from + (to - from) * k); }));
}

int TweenService::kill(const engine::GameObject& target) {
  int killed = 0;
  for (auto& tw : tweens_)
    if (tw->is_active() && tw->target() == &target) {
      tw->kill();
      ++killed;
    }
  return killed;
}

int TweenService::active_count() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                        [](const auto& tw) { return tw->is_active(); }));
}

void TweenService::after_late_update() {
  const float scaled = engine::Time::delta_time();
  const float real = engine::Time::unscaled_delta_time();
  // A completion callback may start new tweens; they begin stepping next frame.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    // The copied pointer keeps the tween alive and valid even if a callback adds tweens and the
    // vector reallocates.
    std::shared_ptr<Tween> tw = tweens_[i];
    tw->step(tw->unscaled() ? real : scaled);
  }
  std::erase_if(tweens_, [](const auto& tw) { return !tw->is_active(); });
}

void TweenService::scene_unloaded() {
  // Tweens made without an owner stay in the list across scene changes.
  std::erase_if(tweens_, [](const auto& tw) { return tw->has_target(); });
}

}  // namespace tween
