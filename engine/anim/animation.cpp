/*
 * Counts a clip's playing time from zero once play() is called or enabling triggers it, and at
 * `length` either wraps the time or holds it and ends playback.
 */
#include "engine/anim/animation.h"

#include <cmath>

#include "engine/reflect/registry.h"
#include "engine/time/clock.h"

namespace engine {

void Animation::play() {
  playing_ = true;
  time_ = 0.0f;
}

void Animation::stop() {
  playing_ = false;
  time_ = 0.0f;
}

void Animation::on_enable() {
  if (play_automatically && !clip.empty()) play();
}

void Animation::update() {
  if (!playing_) return;
  time_ += Time::delta_time();
  // A length of 0 or less never ends the clip, which also keeps fmod from dividing by zero.
  if (length <= 0.0f || time_ < length) return;
  if (loop) {
    time_ = std::fmod(time_, length);
  } else {
    time_ = length;
    playing_ = false;
  }
}

REGISTER_COMPONENT(Animation, "Animation") {
  t.field("clip", &Animation::clip);
  t.field("play_automatically", &Animation::play_automatically);
  t.field("loop", &Animation::loop);
  t.field("length", &Animation::length);
  t.method("play", &Animation::play);
  t.method("stop", &Animation::stop);
}

}  // namespace engine
