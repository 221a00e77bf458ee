// The city level as a player meets it: a rendered frame at 1280x720 (with
// glFinish) against an empty frame, a minute of headless driving, and the
// game's peak memory in that level.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include "engine/frame/engine.h"
#include "engine/input/input.h"
#include "engine/platform/gl/gl_renderer.h"
#include "engine/platform/gl_ui_renderer.h"
#include "engine/platform/window.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/level_start.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

engine::Window* window() {
  static std::unique_ptr<engine::Window> w = [] {
    return engine::Window::open_offscreen(1280, 720);
  }();
  return w.get();
}

// The first city level, reached the way the menu reaches it.
void enter_city_level() {
  engine::SceneManager::get().load_build_list("build.json");
  start_level(0, 0);
  engine::Engine::get().frames(30, kFrame);
}

double peak_rss_mib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void render_frames(benchmark::State& state, bool city) {
  if (!window()) {
    state.SkipWithError("no GL context");
    return;
  }
  engine::Engine::reset();
  engine::GlUiRenderer::attach(engine::Engine::get().system<engine::GlRenderer>());
  if (city) enter_city_level();
  for (auto _ : state) {
    engine::Engine::get().frame(kFrame);
    glFinish();
  }
  state.counters["draw_calls"] = static_cast<double>(
      engine::Engine::get().system<engine::GlRenderer>().last_frame().draw_calls);
  engine::Engine::reset();
}

void BM_RenderEmptyFrame(benchmark::State& state) {
  render_frames(state, false);
}
BENCHMARK(BM_RenderEmptyFrame)->Unit(benchmark::kMillisecond);

void BM_RenderCityFrame(benchmark::State& state) {
  render_frames(state, true);
}
BENCHMARK(BM_RenderCityFrame)->Unit(benchmark::kMillisecond);

// One iteration is a minute of driving: full throttle with a gentle weave.
void BM_DriveCityMinute(benchmark::State& state) {
  engine::Engine::reset();
  enter_city_level();
  for (auto _ : state) {
    for (int i = 0; i < 3600; ++i) {
      engine::Input::set_action(engine::Action::throttle, 1.0f);
      engine::Input::set_action(engine::Action::steer, (i / 240) % 2 ? 0.3f : -0.3f);
      engine::Engine::get().frame(kFrame);
    }
  }
  state.counters["sim_s_per_cpu_s"] = benchmark::Counter(
      60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_rss_MiB"] = peak_rss_mib();
  engine::Engine::reset();
}
BENCHMARK(BM_DriveCityMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
