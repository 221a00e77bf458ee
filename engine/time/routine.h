#pragma once
// Routines: C++20 coroutines owned by a component. A routine awaits
// wait_seconds (scaled time), wait_realtime (unscaled) or next_frame; the
// deadline is fixed when the wait begins.
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { none, scaled_seconds, real_seconds, next_frame };

struct WaitState {
  WaitKind kind = WaitKind::none;
  double deadline = 0.0;
  double seconds = 0.0;  // length of the wait, for the deadline tolerance
  unsigned long long frame = 0;
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    std::exception_ptr error;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  // True when the awaited wait has passed on the engine's clock.
  bool ready() const;
  // Runs the body to its next wait; rethrows what the body threw.
  void resume();

 private:
  std::coroutine_handle<promise_type> handle_;
};

struct TimedWait {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

inline TimedWait wait_seconds(double seconds) {
  return {WaitKind::scaled_seconds, seconds};
}
inline TimedWait wait_realtime(double seconds) {
  return {WaitKind::real_seconds, seconds};
}
inline TimedWait next_frame() {
  return {WaitKind::next_frame, 0.0};
}

}  // namespace engine
