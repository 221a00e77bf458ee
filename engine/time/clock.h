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
