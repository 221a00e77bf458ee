// How fast the bus simulates, headless: simulated seconds per CPU second over
// a minute of driving the city bus on flat ground (pulling away, weaving,
// braking, reversing), at the game's 60 frames and 50 physics steps a second.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene_loader.h"

namespace {

constexpr int kFps = 60;
constexpr int kSeconds = 60;

void build_scene(const char* model) {
  engine::Engine::reset();
  engine::Scene& scene = engine::Engine::get().scene();
  engine::GameObject& ground = scene.create_object("ground");
  ground.transform().set_position({0.0f, -0.5f, 0.0f});
  ground.add_component<engine::BoxCollider>().size = {2000.0f, 1.0f, 2000.0f};
  engine::instantiate_prefab(scene, std::string("prefabs/") + model + ".json");
}

// A fixed pattern of ten-second legs: accelerate, weave, brake to a stop, reverse.
void set_pedals(int frame) {
  using engine::Action;
  const float t = static_cast<float>(frame) / kFps;
  const int leg = static_cast<int>(t) % 10;
  const bool braking = leg >= 7;
  engine::Input::set_action(Action::throttle, braking ? 0.0f : 1.0f);
  engine::Input::set_action(Action::brake, braking ? 1.0f : 0.0f);
  engine::Input::set_action(Action::steer, leg >= 3 && leg < 7 ? std::sin(t * 1.5f) : 0.0f);
}

void BM_DriveOneMinute(benchmark::State& state, const char* model) {
  for (auto _ : state) {
    state.PauseTiming();
    build_scene(model);
    state.ResumeTiming();
    for (int frame = 0; frame < kSeconds * kFps; ++frame) {
      set_pedals(frame);
      engine::Engine::get().frame(1.0 / kFps);
    }
  }
  state.counters["simulated_s_per_cpu_s"] =
      benchmark::Counter(static_cast<double>(kSeconds) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_DriveOneMinute, city_bus, "bus1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DriveOneMinute, coach, "bus2")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
