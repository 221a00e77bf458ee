#include "app/benchmark.h"

#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/synth.h"
#include "engine/frame/application.h"
#include "engine/frame/engine.h"
#include "engine/input/input.h"
#include "engine/platform/gl/gl_renderer.h"
#include "engine/platform/gl_ui_renderer.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/progress_keys.h"
#include "game/frontend/level_start.h"
#include "game/level/Game_Manager.h"

namespace busway {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmFrames = 30;
constexpr int kTimedFrames = 60;
constexpr int kRounds = 3;
constexpr int kFirstGameplayScene = 2;  // build index of mode 0's gameplay scene
constexpr double kDriveSeconds = 60.0;
constexpr int kMostDriveFrames = 60 * 30;  // the loading screen never takes half a minute

using Clock = std::chrono::steady_clock;

// Taken as the program starts (static initialisation), for the start-up figures.
const Clock::time_point program_start = Clock::now();

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Every mode and level open, as after winning them all: the benchmark keeps its own progress.
void open_every_level() {
  constexpr int kPastEveryLevel = 1000;
  for (int mode = 0; !game::unlock_key(mode).empty(); ++mode)
    game::write_pref(game::unlock_key(mode), kPastEveryLevel);
}

// A fresh running game with the shipped build list.
void start_game() {
  engine::Engine::reset();
  engine::SceneManager::get().load_build_list("build.json");
}

// A fresh running game that draws into the window.
void start_rendered_game() {
  start_game();
  engine::Application::set_headless(false);
  engine::UiSystem::get();  // made before the renderer, so the UI pass finds it
  engine::GlUiRenderer::attach(engine::Engine::get().system<engine::GlRenderer>());
}

// One frame drawn and shown, as fast as the driver goes.
void draw_frame(engine::Window& window, double dt = kFrame) {
  engine::Engine::get().frame(dt);
  glFinish();
  SDL_GL_SwapWindow(window.sdl_window());
}

// The median wall time of a drawn frame, after the scene has settled.
double median_frame_ms(engine::Window& window) {
  for (int i = 0; i < kWarmFrames; ++i) draw_frame(window);
  std::vector<double> times;
  for (int i = 0; i < kTimedFrames; ++i) {
    const auto start = Clock::now();
    draw_frame(window);
    times.push_back(ms_since(start));
  }
  return median(std::move(times));
}

// The yardstick: 200 lit cubes under a sun and one line of text, at the level's size.
// It stays the yardstick first measured: no edge smoothing, and no shadows (no main camera).
void build_reference_frame() {
  engine::Engine::get().system<engine::GlRenderer>().anti_aliasing = false;
  engine::Scene& scene = engine::Engine::get().scene();
  engine::GameObject& cam = scene.create_object("camera");
  cam.transform().set_position({0, 14, -22});
  cam.transform().look_at({0, 0, 8});
  cam.add_component<engine::Camera>();
  engine::GameObject& sun = scene.create_object("sun");
  sun.transform().set_euler_angles({50, -30, 0});
  sun.add_component<engine::Light>();
  scene.create_object("look").add_component<engine::RenderSettings>();
  auto cube = engine::MeshLibrary::get().require("box");
  auto material = engine::MaterialLibrary::get().require("default");
  for (int i = 0; i < 200; ++i) {
    engine::GameObject& o = scene.create_object("cube");
    o.transform().set_position({(i % 20 - 9.5f) * 1.6f, 0.5f, (i / 20) * 2.2f});
    auto& r = o.add_component<engine::MeshRenderer>();
    r.mesh = cube;
    r.materials = {material};
  }
  engine::GameObject& canvas = scene.create_object("canvas");
  canvas.add_component<engine::Canvas>();
  engine::RectLayout layout;
  layout.anchored_position = {0.0f, 300.0f};
  layout.size_delta = {900.0f, 60.0f};
  auto& text = engine::create_ui_element(canvas, "line", layout).add_component<engine::Text>();
  text.text = "Two hundred lit cubes and one line of text";
  text.font_size = 36;
}

struct RenderedFigures {
  double reference_ms = 0;
  double level_ms = 0;
  double frame_ratio = 0;
  double menu_to_level_ms = 0;
  double drive_to_level_ms = 0;
  double rss_over_reference_mb = 0;
};

// From Drive in the garage to the level's first frame on screen, as a player waits for it:
// each frame is given the wall time of the one before, as the game's own loop does.
struct DriveTiming {
  bool reached = false;
  double drive_to_level_ms = 0;  // with the loading screen's second of looking at it
  double loading_ms = 0;         // from the start of the background load
};

DriveTiming drive_into_level(engine::Window& window, int mode) {
  DriveTiming t;
  auto& scenes = engine::SceneManager::get();
  const int wanted = kFirstGameplayScene + mode;
  if (!open_garage(mode, 0) || !press_drive()) return t;
  const auto pressed = Clock::now();
  std::optional<Clock::time_point> load_started;
  double dt = kFrame;
  for (int i = 0; i < kMostDriveFrames && scenes.active_index() != wanted; ++i) {
    const auto start = Clock::now();
    draw_frame(window, dt);
    if (!load_started && scenes.loading()) load_started = Clock::now();
    dt = ms_since(start) / 1000.0;
  }
  if (scenes.active_index() != wanted) return t;
  draw_frame(window, dt);  // the level's first frame
  t.reached = true;
  t.drive_to_level_ms = ms_since(pressed);
  t.loading_ms = load_started ? ms_since(*load_started) : t.drive_to_level_ms;
  return t;
}

// Triangles the active renderers hold: what a frame of the level has to draw.
long scene_triangles() {
  long triangles = 0;
  for (const auto* r : engine::Engine::get().scene().find_components<engine::MeshRenderer>())
    if (r->mesh) triangles += r->mesh->triangle_count() * static_cast<long>(r->materials.size());
  return triangles;
}

struct HeavyLevel {
  int mode;
  int level;
  long triangles;
};

// A level reached through the menus without drawing them: only the level's frames are timed.
bool start_level_undrawn(int mode, int level) {
  auto& renderer = engine::Engine::get().system<engine::GlRenderer>();
  renderer.enabled = false;
  const bool started = start_level(mode, level);
  renderer.enabled = true;
  return started;
}

// Each mode's level with the most triangles to draw.
std::vector<HeavyLevel> heaviest_levels() {
  std::vector<HeavyLevel> heaviest;
  for (int mode = 0; !game::unlock_key(mode).empty(); ++mode) {
    HeavyLevel best{mode, -1, -1};
    for (int level = 0, levels = 1; level < levels; ++level) {
      start_rendered_game();
      if (!start_level_undrawn(mode, level) || !Game_Manager::instance) break;
      levels = static_cast<int>(Game_Manager::instance->levels.size());
      const long triangles = scene_triangles();
      if (triangles > best.triangles) best = {mode, level, triangles};
    }
    if (best.level >= 0) heaviest.push_back(best);
  }
  return heaviest;
}

// The reference and the level take turns, so a machine busy with other work
// slows both sides of each ratio alike; every figure is the median of the rounds.
RenderedFigures measure_rendered(engine::Window& window) {
  std::vector<double> reference, level, ratio, menu_to_level, drive_to_level;
  double rss_over_reference = 0;
  for (int round = 0; round < kRounds; ++round) {
    start_rendered_game();
    build_reference_frame();
    reference.push_back(median_frame_ms(window));
    const double reference_rss = peak_rss_mb();

    start_rendered_game();
    const DriveTiming drive = drive_into_level(window, 0);
    if (!drive.reached) return {};
    menu_to_level.push_back(drive.loading_ms);
    drive_to_level.push_back(drive.drive_to_level_ms);
    level.push_back(median_frame_ms(window));
    ratio.push_back(level.back() / std::max(reference.back(), 1e-6));
    // Peak memory only tells in the first round, before the level has been seen.
    if (round == 0) rss_over_reference = peak_rss_mb() - reference_rss;
  }
  return {median(reference),     median(level),          median(ratio),
          median(menu_to_level), median(drive_to_level), rss_over_reference};
}

// Start-up as a player sees it: the program's start to the first menu frame on screen,
// against the same start followed by the reference frame. Both include opening the window
// (the clips are made on a worker meanwhile, as in the game).
struct StartFigures {
  double menu_ms = 0;
  double reference_ms = 0;
};

StartFigures measure_start(engine::Window& window, double window_open_ms) {
  constexpr int kMenuScene = 1;
  StartFigures f;
  engine::Engine::reset();  // a player's start has no earlier game to tear down
  auto start = Clock::now();
  start_rendered_game();
  if (!engine::SceneManager::get().load_scene(kMenuScene)) return {};
  draw_frame(window);
  f.menu_ms = window_open_ms + ms_since(start);
  engine::Engine::reset();
  start = Clock::now();
  start_rendered_game();
  build_reference_frame();
  draw_frame(window);
  f.reference_ms = window_open_ms + ms_since(start);
  return f;
}

// Each heavy level's frame over the reference frame drawn just before it, median of the rounds.
std::vector<double> measure_heavy_levels(engine::Window& window,
                                         const std::vector<HeavyLevel>& levels) {
  std::vector<std::vector<double>> ratios(levels.size());
  for (int round = 0; round < kRounds; ++round)
    for (size_t i = 0; i < levels.size(); ++i) {
      start_rendered_game();
      build_reference_frame();
      const double reference = median_frame_ms(window);
      start_rendered_game();
      if (!start_level_undrawn(levels[i].mode, levels[i].level)) continue;
      ratios[i].push_back(median_frame_ms(window) / std::max(reference, 1e-6));
    }
  std::vector<double> out;
  for (auto& r : ratios) out.push_back(median(std::move(r)));
  return out;
}

struct LevelSpeed {
  int mode;
  int level;
  double sim_seconds;
  double cpu_seconds;
  double speed() const { return cpu_seconds > 0 ? sim_seconds / cpu_seconds : 0; }
};

// How many levels the mode's gameplay scene holds; 0 when it cannot be reached.
int level_count(int mode) {
  start_game();
  if (!start_level(mode, 0) || !Game_Manager::instance) return 0;
  if (&engine::Engine::get().scene() != &Game_Manager::instance->game_object()->scene()) return 0;
  return static_cast<int>(Game_Manager::instance->levels.size());
}

// Full throttle with a gentle weave until the level ends or a minute has passed;
// only simulated time at full speed counts.
LevelSpeed drive_headless(int mode, int level) {
  start_game();
  LevelSpeed s{mode, level, 0, 0};
  if (!start_level(mode, level)) return s;  // reads 0: the level could not be reached
  engine::Engine& e = engine::Engine::get();
  e.frames(kWarmFrames, kFrame);  // the level settles, as a player sees it after loading
  const double cpu_start = thread_cpu_seconds();
  const double sim_start = e.clock().time;
  for (int i = 0; e.clock().time - sim_start < kDriveSeconds && e.clock().time_scale == 1.0f; ++i) {
    engine::Input::set_action(engine::Action::throttle, 1.0f);
    engine::Input::set_action(engine::Action::steer, (i / 240) % 2 ? 0.3f : -0.3f);
    e.frame(kFrame);
  }
  s.cpu_seconds = thread_cpu_seconds() - cpu_start;
  s.sim_seconds = e.clock().time - sim_start;
  engine::Input::set_action(engine::Action::throttle, 0.0f);
  engine::Input::set_action(engine::Action::steer, 0.0f);
  return s;
}

std::vector<LevelSpeed> measure_headless() {
  engine::Application::set_headless(true);
  engine::Application::set_drawing(false);
  std::vector<LevelSpeed> speeds;
  start_game();
  const int scenes = engine::SceneManager::get().scene_count();
  for (int index = kFirstGameplayScene; index < scenes; ++index) {
    const int mode = index - kFirstGameplayScene;
    const int levels = level_count(mode);
    for (int level = 0; level < levels; ++level) speeds.push_back(drive_headless(mode, level));
  }
  engine::Engine::reset();
  engine::Application::set_drawing(true);
  return speeds;
}

void print_figure(const std::string& name, double value) {
  std::cout << name << " " << std::fixed << std::setprecision(3) << value << "\n";
}

// Each mode's levels together: their simulated seconds over their CPU seconds.
std::vector<double> mode_speeds(const std::vector<LevelSpeed>& speeds) {
  std::vector<double> sim, cpu;
  for (const LevelSpeed& s : speeds) {
    const size_t mode = static_cast<size_t>(s.mode);
    if (sim.size() <= mode) sim.resize(mode + 1), cpu.resize(mode + 1);
    sim[mode] += s.sim_seconds;
    cpu[mode] += s.cpu_seconds;
  }
  std::vector<double> out;
  for (size_t m = 0; m < sim.size(); ++m) out.push_back(cpu[m] > 0 ? sim[m] / cpu[m] : 0);
  return out;
}

}  // namespace

int run_benchmark(const Options& options) {
  engine::WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.hidden = true;
  std::string error;
  auto window = engine::Window::open(wo, &error);
  if (!window) {
    std::cerr << "busway: the benchmark needs OpenGL (try SDL_VIDEODRIVER=offscreen): " << error
              << "\n";
    return 1;
  }
  const double window_open_ms = ms_since(program_start);
  engine::synth::register_clips();
  open_every_level();
  const RenderedFigures r = measure_rendered(*window);
  // Last, so the menu's memory does not count in the reference's peak above.
  const StartFigures start = measure_start(*window, window_open_ms);
  const std::vector<HeavyLevel> heavy = heaviest_levels();
  const std::vector<double> heavy_ratios = measure_heavy_levels(*window, heavy);
  engine::Engine::reset();  // GL objects go while the context is there
  window.reset();
  const std::vector<LevelSpeed> speeds = measure_headless();

  std::cout << "busway benchmark at " << options.width << "x" << options.height << "\n"
            << "reference frame (200 lit cubes and a line of text): " << r.reference_ms
            << " ms\ncity level 1 frame: " << r.level_ms
            << " ms\nDrive to the level's first frame: " << r.drive_to_level_ms
            << " ms, of which loading: " << r.menu_to_level_ms
            << " ms\npeak memory over the reference: " << r.rss_over_reference_mb
            << " MB\nstart to the first menu frame: " << start.menu_ms
            << " ms (start to the reference frame: " << start.reference_ms
            << " ms)\nheadless, simulated seconds per CPU second:\n";
  double slowest = speeds.empty() ? 0 : speeds.front().speed();
  for (const LevelSpeed& s : speeds) {
    std::cout << "  mode " << s.mode << " level " << s.level + 1 << ": " << std::fixed
              << std::setprecision(0) << s.speed() << " (" << std::setprecision(1) << s.sim_seconds
              << " s simulated)\n";
    slowest = std::min(slowest, s.speed());
  }
  double worst_ratio = r.frame_ratio;
  for (size_t i = 0; i < heavy.size(); ++i) {
    std::cout << (i == 0 ? "frame over the reference, each mode's heaviest level:\n" : "")
              << "  mode " << heavy[i].mode << " level " << heavy[i].level + 1 << " ("
              << heavy[i].triangles << " triangles): " << std::fixed << std::setprecision(2)
              << heavy_ratios[i] << "\n";
    worst_ratio = std::max(worst_ratio, heavy_ratios[i]);
  }
  print_figure("reference_frame_ms", r.reference_ms);
  print_figure("level_frame_ms", r.level_ms);
  print_figure("frame_ratio", r.frame_ratio);  // city level 1, as since the first benchmark
  for (size_t i = 0; i < heavy.size(); ++i)
    print_figure("frame_ratio_mode" + std::to_string(heavy[i].mode), heavy_ratios[i]);
  print_figure("frame_ratio_worst", worst_ratio);
  print_figure("sim_speed_min", slowest);
  const std::vector<double> per_mode = mode_speeds(speeds);
  for (size_t m = 0; m < per_mode.size(); ++m)
    print_figure("sim_speed_mode_" + std::to_string(m), per_mode[m]);
  print_figure("levels_timed", static_cast<double>(speeds.size()));
  print_figure("menu_to_level_ms", r.menu_to_level_ms);
  print_figure("drive_to_level_ms", r.drive_to_level_ms);
  print_figure("rss_over_reference_mb", r.rss_over_reference_mb);
  print_figure("start_to_menu_ms", start.menu_ms);
  print_figure("start_to_menu_ratio", start.menu_ms / std::max(start.reference_ms, 1e-6));
  return 0;
}

}  // namespace busway
