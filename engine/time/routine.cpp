/*
 * Steps coroutines against the clock. Awaiting a TimedWait stores the kind of wait and its
 * deadline in the promise, ready() compares that with the current clock, and resume() runs the
 * body on. A Routine solely owns its coroutine frame and destroys it.
 */
#include "engine/time/routine.h"

#include "engine/time/time_context.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // The frame held so far is destroyed first, or its handle would be overwritten and the frame
    // leaked.
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::ready() const {
  if (done()) return false;
  const WaitState& w = handle_.promise().wait;
  const Clock& c = time_context().clock;
  switch (w.kind) {
    case WaitKind::none:
      return true;
    case WaitKind::scaled_seconds:
      return deadline_reached(c.time, w.deadline, w.seconds);
    case WaitKind::real_seconds:
      return deadline_reached(c.real_time, w.deadline, w.seconds);
    case WaitKind::next_frame:
      // A wait begun in frame 7 passes from frame 8, never within frame 7.
      return c.frame > w.frame;
  }
  return false;
}

void Routine::resume() {
  if (done()) return;
  // Cleared before resuming, because the body may store its next wait while it runs; clearing
  // afterwards would erase that.
  handle_.promise().wait = {};
  handle_.resume();
  if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
}

void TimedWait::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  const Clock& c = time_context().clock;
  WaitState& w = h.promise().wait;
  w.kind = kind;
  w.frame = c.frame;
  w.seconds = seconds;
  if (kind == WaitKind::scaled_seconds) w.deadline = c.time + seconds;
  if (kind == WaitKind::real_seconds) w.deadline = c.real_time + seconds;
}

}  // namespace engine
