#pragma once
// Scaled and real time of the running game.
namespace engine {

struct Clock {
  double time = 0.0;       // scaled seconds since start
  double real_time = 0.0;  // real seconds since start
  float delta = 0.0f;      // scaled time of this frame (the fixed step inside physics)
  float unscaled_delta = 0.0f;
  float time_scale = 1.0f;
  float fixed_step = 0.02f;
  float max_delta = 1.0f / 3.0f;  // cap on one frame's time before scaling
  int target_frame_rate = -1;
  unsigned long long frame = 0;
  bool in_fixed_step = false;
};

// Tolerance when comparing a deadline with the clock, so that a call due at
// 13 s runs on the frame whose accumulated time is 13 s.
constexpr double kDeadlineEpsilon = 1e-7;
// Scaled frame times are floats, so their sum drifts from the exact time by up
// to three float roundings (3 x 2^-24) of the time waited: at time scale 0.01 a
// 13 s wait is 78000 frames that add up to 1.4e-7 s short of it.
constexpr double kDeadlineRelativeEpsilon = 2.5e-7;

// True once `now` has reached a deadline that was set `wait` seconds before it.
inline bool deadline_reached(double now, double deadline, double wait) {
  const double tolerance = kDeadlineEpsilon + (wait > 0.0 ? wait : 0.0) * kDeadlineRelativeEpsilon;
  return now + tolerance >= deadline;
}

namespace Time {
float delta_time();
float unscaled_delta_time();
float fixed_delta_time();
double time();
double real_time_since_startup();
float time_scale();
void set_time_scale(float scale);
int target_frame_rate();
void set_target_frame_rate(int fps);
float maximum_delta_time();
void set_maximum_delta_time(float seconds);
unsigned long long frame_count();
}  // namespace Time

}  // namespace engine
