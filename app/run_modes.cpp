/*
 * Prepares the engine for windowed or headless running, starts sound, then steps frames until the
 * chosen run is over. Modes that want a window open it first, because a failure there decides the
 * rest: autoplay and windowed play carry on headless, while a screenshot gives up. Scenes and
 * scripts load after the renderers are attached. One owner ties window, input and engine together,
 * so an early return also takes them down in the right order.
 */
#include "app/run_modes.h"

#include <iostream>
#include <memory>
#include <optional>

#include "adservice/event_log.h"
#include "app/autoplay.h"
#include "app/bus_trace.h"
#include "app/qa_script.h"
#include "app/shortcuts.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/frame/application.h"
#include "engine/frame/engine.h"
#include "engine/platform/gl/gl_renderer.h"
#include "engine/platform/gl_ui_renderer.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/sdl_mixer_backend.h"
#include "engine/platform/window.h"
#include "engine/scene/content.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings.h"
#include "engine/ui/ui_system.h"

namespace busway {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kScreenshotFrames = 30;

// The window, its renderers and its input, for as long as a windowed run lasts.
struct WindowedGame {
  // Members go after the destructor's body and in reverse order: the engine is reset first, then
  // the input is destroyed, then the window. Keep the window declared first.
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::SdlInput> input;

  // GL objects must go while their context still exists.
  ~WindowedGame() { engine::Engine::reset(); }

  static std::unique_ptr<WindowedGame> open(const Options& options, bool hidden) {
    engine::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    wo.vsync = options.vsync;
    wo.hidden = hidden;
    std::string error;
    auto game = std::make_unique<WindowedGame>();
    game->window = engine::Window::open(wo, &error);
    if (!game->window) {
      engine::warn("no window: " + error);
      // Dropping `game` here runs its destructor, so the engine is reset on this path too. Callers
      // set up headless running after this returns.
      return nullptr;
    }
    engine::Application::set_headless(false);
    // Asks for the GL renderer only now that the window is open, since GL calls need a current
    // context.
    engine::GlUiRenderer::attach(engine::Engine::get().system<engine::GlRenderer>());
    game->input = std::make_unique<engine::SdlInput>();
    engine::Window* w = game->window.get();
    engine::SdlInput* in = game->input.get();
    // The raw pointers stay valid because the same object owns both targets. The height is read
    // for each event, so a resize is taken into account.
    w->on_event = [w, in](const SDL_Event& e) { in->handle(e, w->height()); };
    return game;
  }
};

// The settings panel's window settings take effect at once.
void apply_window_setting(engine::Window& window, std::string_view key) {
  const SavedWindow saved = saved_window();
  if (key == "fullscreen")
    window.set_fullscreen(saved.fullscreen);
  else if (key == "vsync")
    window.set_vsync(saved.vsync);
  else if (key == "resolution" && saved.size)
    window.set_windowed_size(saved.size->first, saved.size->second);
}

void start_sound(bool headless) {
  engine::synth::register_clips();
  if (!headless) engine::AudioSystem::get().set_backend(engine::open_audio_backend());
}

}  // namespace

int run_headless_demo(const Options& options) {
  engine::Application::set_headless(true);
  engine::Application::set_drawing(false);
  start_sound(true);
  return run_demo_tour(nullptr, options.frames);
}

int run_autoplay(const Options& options) {
  // options.autoplay must be set; it is read without a test.
  const auto [mode, level] = *options.autoplay;
  std::unique_ptr<WindowedGame> game;
  if (!options.headless) game = WindowedGame::open(options, false);
  if (!game) {
    engine::Application::set_headless(true);
    engine::Application::set_drawing(false);
  }
  // Follows what was really opened, not the option: a window that failed to open also means no
  // audio backend.
  start_sound(!game);
  const LevelResult r = autoplay_level(mode, level, game ? game->window.get() : nullptr);
  std::cout << describe(mode, level, r) << std::endl;
  return r.won ? 0 : 1;
}

int run_windowed(const Options& options) {
  auto game = WindowedGame::open(options, false);
  if (!game) {
    std::cerr << "busway: no display; running the headless demo\n";
    return run_headless_demo(options);
  }
  start_sound(false);
  engine::Window& window = *game->window;
  engine::settings().set_listener(
      [&window](std::string_view key) { apply_window_setting(window, key); });
  // Declared after `game` and so destroyed before it: the listener, which holds a reference to the
  // window, is cleared while the window still exists, also when the scene fails to load.
  struct ForgetListener {
    ~ForgetListener() { engine::settings().set_listener(nullptr); }
  } forget_listener;
  if (!engine::SceneManager::get().load_scene(options.start_scene)) return 1;
  std::optional<BusTrace> trace;
  if (options.trace) trace.emplace(*options.trace);
  while (game->window->run_frame()) {
    apply_shortcuts();
    if (trace) trace->sample();
  }
  return 0;
}

int run_screenshot(const Options& options) {
  auto game = WindowedGame::open(options, true);
  if (!game) {
    std::cerr
        << "busway: cannot render a screenshot without OpenGL (try SDL_VIDEODRIVER=offscreen)\n";
    return 1;
  }
  // The window is hidden, so no audio backend is opened although drawing is on.
  start_sound(true);
  engine::Engine& e = engine::Engine::get();
  // With a script, start_scene is not used; the script has to load its own scene.
  if (options.script) {
    ScriptResult result = run_qa_script(*options.script);
    if (!result.passed) {
      std::cerr << result.message << "\n";
      return 1;
    }
  } else if (!engine::SceneManager::get().load_scene(options.start_scene)) {
    return 1;
  }
  // A negative count means none was asked for and gives 30. The last frame is never swapped, so 30
  // frames make 29 swaps and the picture is still in the back buffer for the capture.
  const int frames = options.frames >= 0 ? options.frames : kScreenshotFrames;
  for (int i = 0; i < frames; ++i) {
    game->window->poll_events();
    e.frame(kFrame);
    // Each frame but the one captured is shown, so the driver lets go of what it drew.
    if (i + 1 < frames) SDL_GL_SwapWindow(game->window->sdl_window());
  }
  if (frames == 0) e.frame(kFrame);  // something must have been drawn to capture it
  if (!engine::capture_png(*options.screenshot)) return 1;
  std::cerr << "busway: wrote " << options.screenshot->string() << "\n";
  return 0;
}

int print_events(const std::filesystem::path& data_dir) {
  return adservice::print_event_report(std::cout, data_dir / "events.jsonl");
}

}  // namespace busway
