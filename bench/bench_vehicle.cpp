// How the buses drive and how fast they simulate, headless.
//
// First a table of driving figures for each bus on each surface: 0 to 50 km/h,
// top speed, the most lateral acceleration it holds in a steady full-lock turn
// (with its body roll there), the top speed in reverse and the stopping distance
// from 50 km/h. Then the benchmark: simulated seconds per CPU second over a
// minute of driving on flat ground (pulling away, weaving, braking, reversing),
// at the game's 60 frames and 50 physics steps a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/content.h"
#include "engine/scene/scene_loader.h"
#include "vehicle/car_controller.h"
#include "vehicle/ground_surface.h"

namespace {

constexpr int kFps = 60;
constexpr int kSeconds = 60;
constexpr float kG = 9.81f;
const char* const kBuses[] = {"bus1", "bus2", "bus3", "bus4", "bus5"};
const char* const kSurfaces[] = {"asphalt", "snow", "ice", "sand"};

// Resets the engine first, so each run starts in its own scene. The slab is centred at -0.5, which
// puts its top at height 0, and reaches 4000 m from the centre: enough for 90 seconds averaging
// 160 km/h.
engine::GameObject& build_scene(const std::string& model, const char* surface = "asphalt") {
  engine::Engine::reset();
  engine::Scene& scene = engine::Engine::get().scene();
  engine::GameObject& ground = scene.create_object("ground");
  ground.transform().set_position({0.0f, -0.5f, 0.0f});
  ground.add_component<engine::BoxCollider>().size = {8000.0f, 1.0f, 8000.0f};
  auto& kind = ground.add_component<vehicle::GroundSurface>();
  kind.surface = surface;
  if (std::string(surface) == "sand") kind.rolling_resistance = 0.03f;
  return engine::instantiate_prefab(scene, "prefabs/" + model + ".json");
}

void pedals(float throttle, float brake, float steer) {
  using engine::Action;
  engine::Input::set_action(Action::throttle, throttle);
  engine::Input::set_action(Action::brake, brake);
  engine::Input::set_action(Action::steer, steer);
}

void step() {
  engine::Engine::get().frame(1.0 / kFps);
}

// Filled in by the four measure functions in turn. A default is printed as it stands when a run
// gets no figure, so a stop of -1 means the bus never reached 50 km/h.
struct Figures {
  float to_50 = -1.0f;  // s; -1 when never reached
  float top = 0.0f;     // km/h
  float corner_g = 0.0f;
  float roll = 0.0f;  // degrees at the cornering figure
  bool tipped = false;
  float reverse = 0.0f;  // km/h
  float stop = -1.0f;    // m from 50 km/h
};

void measure_straight(const std::string& bus, const char* surface, Figures& f) {
  auto* car = build_scene(bus, surface).get_component<vehicle::CarController>();
  for (int i = 0; i < kFps; ++i) step();
  pedals(1.0f, 0.0f, 0.0f);
  for (int frame = 1; frame <= 90 * kFps; ++frame) {
    step();
    // Stays negative until the first frame at 50 km/h or more, so later frames cannot overwrite
    // it. Reached on frame 750, it is 12.5 s.
    if (f.to_50 < 0.0f && car->speed() >= 50.0f) f.to_50 = static_cast<float>(frame) / kFps;
    f.top = std::max(f.top, car->speed());
  }
}

void measure_stop(const std::string& bus, const char* surface, Figures& f) {
  engine::GameObject& object = build_scene(bus, surface);
  auto* car = object.get_component<vehicle::CarController>();
  pedals(1.0f, 0.0f, 0.0f);
  for (int frame = 0; frame < 90 * kFps && car->speed() < 50.0f; ++frame) step();
  if (car->speed() < 50.0f) return;
  const glm::vec3 from = object.transform().position();
  pedals(0.0f, 1.0f, 0.0f);
  // Ends at 0.5 km/h, not at rest, because a held brake pedal goes on to reverse the bus, as
  // measure_reverse relies on, and that would spoil the distance.
  for (int frame = 0; frame < 60 * kFps && car->speed() > 0.5f; ++frame) step();
  f.stop = glm::distance(object.transform().position(), from);
}

void measure_reverse(const std::string& bus, const char* surface, Figures& f) {
  auto* car = build_scene(bus, surface).get_component<vehicle::CarController>();
  for (int i = 0; i < kFps; ++i) step();
  pedals(0.0f, 1.0f, 0.0f);
  for (int frame = 0; frame < 15 * kFps; ++frame) {
    step();
    // Frames before reverse gear engages are left out. The forward speed is in m/s and negative
    // when backing, so -5 gives 18 km/h.
    if (car->gear() < 0) f.reverse = std::max(f.reverse, -car->forward_speed() * 3.6f);
  }
}

// Full lock while the speed creeps up from 10 to 75 km/h; the figure is the best
// one-second average of the lateral acceleration.
void measure_corner(const std::string& bus, const char* surface, Figures& f) {
  engine::GameObject& object = build_scene(bus, surface);
  auto* car = object.get_component<vehicle::CarController>();
  auto* body = object.get_component<engine::RigidBody>();
  std::deque<float> window;
  float sum = 0.0f;
  glm::vec3 last(0.0f);
  const int frames = 60 * kFps;
  for (int frame = 0; frame < frames; ++frame) {
    const float target = 10.0f + 65.0f * static_cast<float>(frame) / frames;
    const float error = target - car->speed();
    // Proportional speed control: 2 km/h too slow gives 0.6 throttle, and from about 3.3 km/h it
    // is full. The error has one sign at a time, so the pedals are never pressed together.
    pedals(std::clamp(error * 0.3f, 0.0f, 1.0f), std::clamp(-error * 0.3f, 0.0f, 1.0f), 1.0f);
    step();
    const glm::vec3 v = body->velocity();
    const glm::vec3 dv = (v - last) * static_cast<float>(kFps);
    last = v;
    // Near standstill there is no direction to normalise, so +z stands in.
    const glm::vec2 heading = glm::length(glm::vec2(v.x, v.z)) > 0.1f
                                  ? glm::normalize(glm::vec2(v.x, v.z))
                                  : glm::vec2(0.0f, 1.0f);
    // The cross product with the unit heading keeps only the part across the path, so speeding up
    // or braking does not count. Heading (0, 1) with dv x 4.905 and z 3 gives 4.905 / 9.81 = 0.5
    // g.
    const float lateral = std::abs(dv.x * heading.y - dv.z * heading.x) / kG;
    window.push_back(lateral);
    sum += lateral;
    if (window.size() > static_cast<size_t>(kFps)) {
      sum -= window.front();
      window.pop_front();
    }
    const glm::vec3 up = object.transform().up();
    // An up vector below 0.5 means a tilt of over 60 degrees. The best figure before that is kept.
    if (up.y < 0.5f) {
      f.tipped = true;
      return;
    }
    // Before the window holds 60 frames the sum does not yet cover a full second.
    if (window.size() == static_cast<size_t>(kFps) && sum / kFps > f.corner_g) {
      f.corner_g = sum / kFps;
      const glm::vec3 right = object.transform().right();
      // The height of the right vector is the sine of its tilt: 0.087 is about 5 degrees. The
      // clamp keeps rounding from pushing asin out of its range.
      f.roll = glm::degrees(std::asin(std::clamp(right.y, -1.0f, 1.0f)));
    }
  }
}

void print_figures() {
  std::printf("%-5s %-8s %8s %8s %9s %7s %8s %8s\n", "bus", "surface", "0-50 s", "top km/h",
              "corner g", "roll", "rev km/h", "stop m");
  for (const char* bus : kBuses) {
    if (!std::filesystem::exists(engine::content_dir() / "prefabs" / (std::string(bus) + ".json")))
      continue;
    for (const char* surface : kSurfaces) {
      Figures f;
      measure_straight(bus, surface, f);
      measure_stop(bus, surface, f);
      measure_reverse(bus, surface, f);
      measure_corner(bus, surface, f);
      std::printf("%-5s %-8s %8.1f %8.1f %9.2f %6.1f%s %8.1f %8.1f\n", bus, surface, f.to_50, f.top,
                  f.corner_g, f.roll, f.tipped ? "T" : " ", f.reverse, f.stop);
    }
  }
  pedals(0.0f, 0.0f, 0.0f);
}

// A fixed pattern of ten-second legs: accelerate, weave, brake to a stop, reverse.
void set_pedals(int frame) {
  const float t = static_cast<float>(frame) / kFps;
  // Seconds 0 to 2 of each ten pull away straight, 3 to 6 weave at full throttle, 7 to 9 brake and
  // then back up. Frame 300 is second 5, so the steering is sin(7.5) = 0.94.
  const int leg = static_cast<int>(t) % 10;
  const bool braking = leg >= 7;
  pedals(braking ? 0.0f : 1.0f, braking ? 1.0f : 0.0f,
         leg >= 3 && leg < 7 ? std::sin(t * 1.5f) : 0.0f);
}

void BM_DriveOneMinute(benchmark::State& state, const char* model) {
  for (auto _ : state) {
    // Building the scene is kept out of the measured time.
    state.PauseTiming();
    build_scene(model);
    state.ResumeTiming();
    for (int frame = 0; frame < kSeconds * kFps; ++frame) {
      set_pedals(frame);
      step();
    }
  }
  // kIsRate divides by the CPU time: 10 iterations in 3 s are 600 simulated seconds, so 200.
  state.counters["simulated_s_per_cpu_s"] =
      benchmark::Counter(static_cast<double>(kSeconds) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_DriveOneMinute, city_bus, "bus1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DriveOneMinute, coach, "bus2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DriveOneMinute, articulated, "bus4")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Runs before the arguments are read, so the table is printed even if one of them is rejected.
  print_figures();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
