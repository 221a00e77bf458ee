#include "engine/frame/engine.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::unique_ptr<Engine>& current() {
  static std::unique_ptr<Engine> engine;
  return engine;
}

// Time and component code find the running game's clock, delayed calls and routines here.
[[maybe_unused]] const bool time_context_installed =
    (set_time_context_source([]() -> TimeContext& { return Engine::get().time(); }), true);

std::unique_ptr<Scene> empty_scene() {
  auto scene = std::make_unique<Scene>("", -1);
  scene->finish_building();
  return scene;
}

}  // namespace

Engine& Engine::get() {
  auto& e = current();
  if (!e) e = std::make_unique<Engine>();
  return *e;
}

Engine& Engine::reset() {
  auto& e = current();
  e.reset();
  e = std::make_unique<Engine>();
  return *e;
}

Engine::Engine() : scene_(empty_scene()) {}

Engine::~Engine() {
  // Components leave their systems as the scene goes, so the scene goes first.
  next_scene_.reset();
  each_system([&](System& s) { s.scene_unloading(); });
  scene_->destroy_all();
  time_.scheduler.clear();
  time_.routines.clear();
  each_system([&](System& s) { s.scene_unloaded(); });
  scene_.reset();
  systems_by_type_.clear();
  while (!systems_.empty()) systems_.pop_back();
}

// By index: a hook may create a system, which joins the end of the list.
void Engine::each_system(const std::function<void(System&)>& fn) {
  for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i]);
}

void Engine::run_fixed_steps() {
  const double step = time_.clock.fixed_step;
  fixed_accumulator_ += time_.clock.delta;
  const int max_steps = std::max(1, static_cast<int>(std::ceil(time_.clock.max_delta / step)));
  int steps = 0;
  const float frame_delta = time_.clock.delta;
  while (fixed_accumulator_ + kDeadlineEpsilon >= step && steps < max_steps) {
    fixed_accumulator_ -= step;
    ++steps;
    time_.clock.in_fixed_step = true;
    time_.clock.delta = time_.clock.fixed_step;
    scene_->run_starts();
    scene_->run_fixed_update();
    each_system([&](System& s) { s.fixed_step(time_.clock.fixed_step); });
    time_.clock.in_fixed_step = false;
    time_.clock.delta = frame_delta;
  }
  if (steps == max_steps) fixed_accumulator_ = std::min(fixed_accumulator_, step);
}

void Engine::frame(double real_dt) {
  in_frame_ = true;
  ++time_.clock.frame;
  time_.clock.unscaled_delta = static_cast<float>(real_dt);
  time_.clock.delta =
      std::min(static_cast<float>(real_dt), time_.clock.max_delta) * time_.clock.time_scale;
  time_.clock.real_time += real_dt;
  time_.clock.time += time_.clock.delta;

  each_system([&](System& s) { s.begin_frame(); });
  scene_->run_starts();
  run_fixed_steps();
  scene_->run_starts();
  scene_->run_update();
  each_system([&](System& s) { s.after_update(); });
  time_.scheduler.run_due(time_.clock.time);
  time_.routines.run_due();
  scene_->run_late_update();
  each_system([&](System& s) { s.after_late_update(); });
  each_system([&](System& s) { s.render(); });
  scene_->flush_destroyed();
  each_system([&](System& s) { s.end_frame(); });
  in_frame_ = false;
  if (next_scene_) switch_scene_now();
}

void Engine::frames(int count, double real_dt) {
  for (int i = 0; i < count; ++i) frame(real_dt);
}

void Engine::replace_scene(std::unique_ptr<Scene> scene) {
  next_scene_ = std::move(scene);
  if (!in_frame_) switch_scene_now();
}

void Engine::switch_scene_now() {
  std::unique_ptr<Scene> incoming = std::move(next_scene_);
  each_system([&](System& s) { s.scene_unloading(); });
  scene_->destroy_all();
  each_system([&](System& s) { s.scene_unloaded(); });
  scene_ = std::move(incoming);
  fixed_accumulator_ = 0.0;
  scene_->finish_building();
}

}  // namespace engine
