#include "app/run_modes.h"

#include <iostream>

#include "engine/app/application.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"

namespace busway {
namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr int kDemoFrames = 60 * 30;
}  // namespace

int run_headless_demo(const Options& options) {
  engine::Application::set_headless(true);
  auto& scenes = engine::SceneManager::get();
  if (!scenes.load_scene(options.start_scene)) return 1;
  std::cerr << "busway: headless demo, scene '" << scenes.active_name() << "'\n";
  engine::Engine& e = engine::Engine::get();
  const int frames = options.frames >= 0 ? options.frames : kDemoFrames;
  for (int i = 0; i < frames && !e.quit_requested(); ++i) e.frame(kFrame);
  std::cerr << "busway: ran " << frames << " frames, ended in scene '" << scenes.active_name()
            << "'\n";
  return 0;
}

int run_windowed(const Options& options) {
  std::cerr << "busway: no window backend yet; running the headless demo\n";
  return run_headless_demo(options);
}

int print_events(const std::filesystem::path& data_dir) {
  std::cerr << "busway: no events recorded in " << data_dir.string() << "\n";
  return 0;
}

}  // namespace busway
