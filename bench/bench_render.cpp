// Frame costs of the GL renderer on the offscreen driver (llvmpipe) at
// 1280x720: about 2000 lit, textured boxes in four materials against an empty
// frame. glFinish makes each iteration wait for the picture to be done.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/frame/engine.h"
#include "engine/platform/gl/gl_renderer.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"

namespace {

using namespace engine;

Window* window() {
  static std::unique_ptr<Window> w = [] { return Window::open_offscreen(1280, 720); }();
  return w.get();
}

void build_camera_and_light() {
  Scene& scene = Engine::get().scene();
  GameObject& cam = scene.create_object("camera");
  cam.transform().set_position({0, 25, -40});
  cam.transform().look_at({0, 0, 20});
  cam.add_component<Camera>();
  GameObject& sun = scene.create_object("sun");
  sun.transform().set_euler_angles({50, -30, 0});
  sun.add_component<Light>();
  scene.create_object("look").add_component<RenderSettings>().fog = true;
}

void build_boxes(int count) {
  const char* materials[] = {"asphalt", "brick", "grass", "default"};
  auto box = MeshLibrary::get().require("box");
  for (int i = 0; i < count; ++i) {
    GameObject& o = Engine::get().scene().create_object("box");
    o.transform().set_position({(i % 50 - 25) * 2.0f, 0.5f, (i / 50) * 2.0f});
    o.transform().set_local_scale({1.0f, 1.0f + (i % 7) * 0.3f, 1.0f});
    auto& r = o.add_component<MeshRenderer>();
    r.mesh = box;
    r.materials = {MaterialLibrary::get().require(materials[i % 4])};
  }
}

void run_frames(benchmark::State& state, int boxes) {
  if (!window()) {
    state.SkipWithError("no GL context");
    return;
  }
  Engine::reset();
  Engine::get().system<GlRenderer>();
  build_camera_and_light();
  build_boxes(boxes);
  for (auto _ : state) {
    Engine::get().frame(1.0 / 60.0);
    glFinish();
  }
  state.counters["draw_calls"] = Engine::get().system<GlRenderer>().last_frame().draw_calls;
  Engine::reset();  // frees the GL objects while the context is still there
}

void BM_EmptyFrame(benchmark::State& state) {
  run_frames(state, 0);
}
void BM_TwoThousandBoxes(benchmark::State& state) {
  run_frames(state, 2000);
}

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoThousandBoxes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
