/*
 * Reads and writes the shared Clock, looked up through time_context() on each call rather than
 * cached, so a newly installed source takes effect at once.
 */
#include "engine/time/clock.h"

#include <algorithm>

#include "engine/time/time_context.h"

namespace engine::Time {
namespace {
Clock& clock() {
  return time_context().clock;
}
}  // namespace

float delta_time() {
  return clock().delta;
}
float unscaled_delta_time() {
  return clock().unscaled_delta;
}
float fixed_delta_time() {
  return clock().fixed_step;
}
double time() {
  return clock().time;
}
double real_time_since_startup() {
  return clock().real_time;
}
float time_scale() {
  return clock().time_scale;
}
void set_time_scale(float scale) {
  // Negative scales are stored as 0: -2 becomes 0. A NaN also ends as 0, because std::max keeps
  // its first argument when the comparison fails.
  clock().time_scale = std::max(0.0f, scale);
}
int target_frame_rate() {
  return clock().target_frame_rate;
}
void set_target_frame_rate(int fps) {
  clock().target_frame_rate = fps;
}
float maximum_delta_time() {
  return clock().max_delta;
}
void set_maximum_delta_time(float seconds) {
  // The cap stays positive, at 1 ms or more, so passing 0 stores 0.001.
  clock().max_delta = std::max(0.001f, seconds);
}
unsigned long long frame_count() {
  return clock().frame;
}

}  // namespace engine::Time
