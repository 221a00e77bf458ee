#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (functions through
// libepoxy). It keeps Screen's and the UI's screen size up to date, forwards
// every SDL event to on_event (the input layer listens there), asks the engine
// to quit when the window is closed, and paces frames: by vsync where the
// driver gives it, else by Time::target_frame_rate (60 when none is set).
// Headless runs never make one.
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
  std::string title = "Busway";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;  // the desktop's resolution, borderless
  bool vsync = true;
  bool hidden = false;  // for offscreen rendering (tests, screenshots, benchmarks)
};

class Window {
 public:
  // Opens a window with a current GL context; nullptr, with the reason in error, when
  // there is no display or no OpenGL 3.3.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error = nullptr);
  // A hidden window on SDL's offscreen driver, needing no display: for tests and
  // benchmarks that look at or time rendered pixels.
  static std::unique_ptr<Window> open_offscreen(int width, int height,
                                                std::string* error = nullptr);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  std::function<void(const SDL_Event&)> on_event;

  // Handles every pending event; false once the window has been closed.
  bool poll_events();
  // Shows the drawn frame, then waits out the rest of the frame when vsync is not pacing it.
  void present();
  // One whole frame: events, Engine::frame with the real time since the last one, present.
  // False once the game should end.
  bool run_frame();

  // Changes while the game runs (the settings panel): borderless full screen at
  // the desktop's size or back to a window of the last windowed size; a new
  // windowed size; vsync on or off (off where the driver cannot).
  void set_fullscreen(bool fullscreen);
  void set_windowed_size(int width, int height);
  void set_vsync(bool vsync);

  int width() const { return width_; }  // drawable size in pixels
  int height() const { return height_; }
  bool vsync() const { return vsync_; }
  SDL_Window* sdl_window() const { return window_; }

 private:
  Window() = default;
  void update_size();
  void limit_frame_rate();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool vsync_ = false;
  bool fullscreen_ = false;
  int windowed_width_ = 1280;
  int windowed_height_ = 720;
  bool closed_ = false;
  int width_ = 0;
  int height_ = 0;
  std::uint64_t last_frame_ = 0;      // performance counter at the previous run_frame
  std::uint64_t frame_deadline_ = 0;  // when the limiter lets the next frame start
};

}  // namespace engine
