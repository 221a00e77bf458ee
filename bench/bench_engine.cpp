// Costs of the engine's frame and of loading the gameplay scene.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/reflect/registry.h"
#include "engine/scene/content.h"
#include "engine/scene/scene_loader.h"
#include "engine/time/clock.h"

namespace {

// Typical small behaviours: one spins its object, one counts time, one reads a neighbour.
class Spin : public engine::Component {
 public:
  // Turns at 90 degrees a second, which is 1.5 degrees for each 1/60 s frame.
  void update() override { transform().rotate({0, 90.0f * engine::Time::delta_time(), 0}); }
};
class Timer : public engine::Component {
 public:
  float elapsed = 0;
  void update() override { elapsed += engine::Time::delta_time(); }
};
class Follow : public engine::Component {
 public:
  void late_update() override { last = transform().position(); }
  glm::vec3 last{0.0f};
};

void BM_HeadlessFrame1000Objects(benchmark::State& state) {
  // Starts from a fresh engine, so objects left by another benchmark are not measured.
  engine::Engine& e = engine::Engine::reset();
  // Three components on each of 1000 objects make 3000 for a timed frame to visit.
  for (int i = 0; i < 1000; ++i) {
    engine::GameObject& o = e.scene().create_object("object" + std::to_string(i));
    o.transform().set_position({static_cast<float>(i), 0, 0});
    o.add_component<Spin>();
    o.add_component<Timer>();
    o.add_component<Follow>();
  }
  // Runs one frame untimed, so work done just once for new objects stays out of the figures.
  e.frame(1.0 / 60.0);
  for (auto _ : state) e.frame(1.0 / 60.0);
  engine::Engine::reset();
}
BENCHMARK(BM_HeadlessFrame1000Objects)->Unit(benchmark::kMicrosecond);

void BM_LoadGameplayScene(benchmark::State& state) {
  engine::Engine::reset();
  const auto file = engine::content_dir() / "scenes/gameplay_city.json";
  for (auto _ : state) {
    // The scene is owned by this loop variable and destroyed at the end of each turn, so the time
    // covers tearing it down as well as loading it.
    auto scene = engine::load_scene_file(file, 2);
    benchmark::DoNotOptimize(scene.get());
  }
}
BENCHMARK(BM_LoadGameplayScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
