/*
 * Opens an SDL window with an OpenGL 3.3 core context and drives the frame loop. run_frame()
 * drains the events, measures the time since the last frame, runs the engine, then swaps buffers
 * and waits out the frame limit. Size changes reach Screen through update_size(), in pixels. The
 * windowed size asked for is kept apart, so that leaving fullscreen can bring it back.
 */
#include "engine/platform/window.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/render/screen.h"
#include "engine/time/clock.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

constexpr int kDefaultFrameRate = 60;

std::string sdl_error(const char* what) {
  return std::string(what) + ": " + SDL_GetError();
}

}  // namespace

std::unique_ptr<Window> Window::open_offscreen(int width, int height, std::string* error) {
  // Must be set before open() starts SDL video. It replaces any value already there and stays in
  // the process's environment, so a later open() sees it too.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  return open({.width = width, .height = height, .vsync = false, .hidden = true}, error);
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
  auto fail = [&](std::string reason) -> std::unique_ptr<Window> {
    if (error) *error = std::move(reason);
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(sdl_error("no video"));
  // SDL reads these attributes when it creates the window and context, so they come first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  int width = std::max(options.width, 1);
  int height = std::max(options.height, 1);
  SDL_DisplayMode desktop{};
  if (options.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    // Made at the desktop's size from the start: without a window manager nobody
    // would grow a smaller window, while SDL would already report the full size.
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    x = y = 0;
    width = desktop.w;
    height = desktop.h;
  }
  std::unique_ptr<Window> w(new Window());
  w->fullscreen_ = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  w->windowed_width_ = std::max(options.width, 1);
  w->windowed_height_ = std::max(options.height, 1);
  w->window_ = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
  // From here on a failure destroys w, and ~Window undoes whichever steps were done, the video
  // start included.
  if (!w->window_) return fail(sdl_error("no window"));
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) return fail(sdl_error("no OpenGL 3.3 core context"));
  // epoxy_gl_version() gives 10 * major + minor, so 3.3 is 33.
  if (epoxy_gl_version() < 33) return fail("OpenGL 3.3 is not available");
  w->set_vsync(options.vsync);
  w->update_size();
  w->last_frame_ = SDL_GetPerformanceCounter();
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::set_vsync(bool vsync) {
  // Under Xvfb and offscreen there is no vsync; the frame limiter takes over.
  vsync_ = vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync_) SDL_GL_SetSwapInterval(0);
}

void Window::set_fullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  fullscreen_ = fullscreen;
  SDL_DisplayMode desktop{};
  if (fullscreen && SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &desktop) == 0) {
    // Sized by hand as well, for desktops without a window manager to do it.
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, 0, 0);
    SDL_SetWindowSize(window_, desktop.w, desktop.h);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // Fullscreen is left first, so border, size and position apply to an ordinary window.
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  update_size();
}

void Window::set_windowed_size(int width, int height) {
  windowed_width_ = std::max(width, 1);
  windowed_height_ = std::max(height, 1);
  // In fullscreen the size is only stored; set_fullscreen(false) applies it.
  if (fullscreen_) return;
  SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  update_size();
}

void Window::update_size() {
  // Drawable pixels can outnumber window units: at scale 2, an 800 x 600 window gives 1600 x 1200.
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  Screen::set_size(width_, height_);
}

bool Window::poll_events() {
  // Kept up to date every frame, as the engine (and its UI system) may have been replaced.
  UiSystem::get().set_screen_size(glm::vec2(width_, height_));
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) {
      closed_ = true;
      Engine::get().request_quit();
    } else if (event.type == SDL_WINDOWEVENT &&
               (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED)) {
      update_size();
    }
    // The handler gets quit and resize events as well, after they have been dealt with here.
    if (on_event) on_event(event);
  }
  return !closed_;
}

// Waits until one period past the previous deadline, not past the current time, so small overruns
// do not add up. At 60 frames a second the period is about 16.7 ms, and after 5 ms of work about
// 11.7 ms are waited. With vsync on and no target set, the swap itself sets the pace.
void Window::limit_frame_rate() {
  const int target = Time::target_frame_rate();
  if (vsync_ && target <= 0) return;
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  const std::uint64_t period =
      frequency / static_cast<std::uint64_t>(target > 0 ? target : kDefaultFrameRate);
  std::uint64_t now = SDL_GetPerformanceCounter();
  // After a long stall (loading) start afresh instead of rushing to catch up.
  if (frame_deadline_ == 0 || now > frame_deadline_ + period) frame_deadline_ = now;
  frame_deadline_ += period;
  while (now < frame_deadline_) {
    const std::uint64_t left_ms = (frame_deadline_ - now) * 1000 / frequency;
    // Sleeps to within a millisecond or two of the deadline and then polls the counter, as
    // SDL_Delay may overrun: with 10.6 ms left it asks for 9.
    if (left_ms > 1) SDL_Delay(static_cast<Uint32>(left_ms - 1));
    now = SDL_GetPerformanceCounter();
  }
}

void Window::present() {
  SDL_GL_SwapWindow(window_);
  limit_frame_rate();
}

bool Window::run_frame() {
  if (!poll_events()) return false;
  const std::uint64_t now = SDL_GetPerformanceCounter();
  // In seconds, with the wait in the last present() included; the first frame counts from open().
  const double real_dt = static_cast<double>(now - last_frame_) / SDL_GetPerformanceFrequency();
  last_frame_ = now;
  Engine::get().frame(real_dt);
  present();
  // A quit asked for during the frame still gets that frame shown.
  return !Engine::get().quit_requested();
}

}  // namespace engine
