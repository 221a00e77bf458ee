#include "engine/frame/engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void return_freed_pages() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

namespace {

std::unique_ptr<Engine>& current() {
  static std::unique_ptr<Engine> engine;
  return engine;
}

// Time and component code find the running game's clock, delayed calls and routines here.
[[maybe_unused]] const bool time_context_installed =
    (set_time_context_source([]() -> TimeContext& { return Engine::get().time(); }), true);

struct RegisteredSystem {
  SystemSlot slot;
  const std::type_info* type;
  SystemMaker make;
};

std::vector<RegisteredSystem>& registered_systems() {
  static std::vector<RegisteredSystem> systems;
  return systems;
}

std::unique_ptr<Scene> empty_scene() {
  auto scene = std::make_unique<Scene>("", -1);
  scene->finish_building();
  return scene;
}

}  // namespace

bool register_system(SystemSlot slot, const std::type_info& type, SystemMaker make) {
  registered_systems().push_back({slot, &type, make});
  return true;
}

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

Engine::Engine() : scene_(empty_scene()) {
  for (const RegisteredSystem& r : registered_systems()) add_system(r.slot, *r.type, r.make());
}

void Engine::add_system(SystemSlot slot, const std::type_info& type,
                        std::unique_ptr<System> system) {
  const auto place = std::upper_bound(systems_.begin(), systems_.end(), slot,
                                      [](SystemSlot s, const Slotted& x) { return s < x.slot; });
  systems_by_type_.emplace_back(&type, system.get());
  systems_.insert(place, {slot, std::move(system)});
}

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

// Over the systems as the pass begins: one a hook makes joins at its slot
// and runs from the next pass, so no system runs twice or is skipped.
void Engine::each_system(const std::function<void(System&)>& fn) {
  std::vector<System*> pass;
  pass.reserve(systems_.size());
  for (const Slotted& s : systems_) pass.push_back(s.system.get());
  for (System* s : pass) fn(*s);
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

// The old scene's memory lies scattered among the new one's: without handing the freed pages
// back, the process keeps the old scene's size on top of the new one for good. One hand-back
// at a time: a switch made while one is at work skips its own, and the next one finds them.
void Engine::return_freed_pages_in_background() {
  if (returning_pages_.valid() &&
      returning_pages_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    return;
  returning_pages_ = std::async(std::launch::async, return_freed_pages);
}

void Engine::prepare_for(Scene& scene) {
  each_system([&](System& s) { s.prepare_for(scene); });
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
  // The game's first scene replaces an empty one, which leaves nothing to hand back; a hand-back
  // then would only hold up the new scene's start on the allocator's locks.
  const bool frees_objects = !scene_->roots().empty();
  each_system([&](System& s) { s.scene_unloading(); });
  scene_->destroy_all();
  each_system([&](System& s) { s.scene_unloaded(); });
  scene_ = std::move(incoming);
  if (frees_objects) return_freed_pages_in_background();
  fixed_accumulator_ = 0.0;
  scene_->finish_building();
}

}  // namespace engine
