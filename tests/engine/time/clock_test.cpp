// The game clock: scaled and real frame time, time scale, the cap on a frame.
#include "engine/time/clock.h"

#include <gtest/gtest.h>

#include "tests/engine/core/test_recorder.h"

namespace busway_test {
namespace {

namespace Time = engine::Time;

constexpr double kFrame = 1.0 / 60.0;
const float kFrameF = static_cast<float>(kFrame);

class ClockTest : public EngineTest {};

TEST_F(ClockTest, ScaledTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
  EXPECT_EQ(Time::time(), 0.0);
  EXPECT_EQ(Time::frame_count(), 0u);
  // Each step length is passed in by hand, so the totals can be checked as exact multiples of 1/60
  // s.
  game().frames(3, kFrame);
  EXPECT_FLOAT_EQ(Time::delta_time(), kFrameF);
  EXPECT_FLOAT_EQ(Time::unscaled_delta_time(), kFrameF);
  EXPECT_NEAR(Time::time(), 3 * kFrame, 1e-6);
  EXPECT_NEAR(Time::real_time_since_startup(), 3 * kFrame, 1e-12);
  EXPECT_EQ(Time::frame_count(), 3u);

  // The new scale applies only to frames run from here on; the time already gathered is not
  // rescaled.
  Time::set_time_scale(0.25f);
  game().frames(4, kFrame);
  EXPECT_FLOAT_EQ(Time::delta_time(), kFrameF * 0.25f);
  EXPECT_FLOAT_EQ(Time::unscaled_delta_time(), kFrameF);
  EXPECT_NEAR(Time::time(), 4 * kFrame, 1e-6) << "3 frames at 1, then 4 at a quarter";
  EXPECT_NEAR(Time::real_time_since_startup(), 7 * kFrame, 1e-12);
  EXPECT_EQ(Time::frame_count(), 7u);
}

TEST_F(ClockTest, ALongFrameIsCappedBeforeItIsScaled) {
  Time::set_maximum_delta_time(0.1f);
  Time::set_time_scale(0.5f);
  // Only the scaled clock is capped. The unscaled delta and the real time below still take in the
  // full 0.5 s.
  game().frame(0.5);
  EXPECT_FLOAT_EQ(Time::delta_time(), 0.05f) << "min(0.5, 0.1) * 0.5, not min(0.25, 0.1)";
  EXPECT_FLOAT_EQ(Time::unscaled_delta_time(), 0.5f);
  EXPECT_NEAR(Time::time(), 0.05, 1e-7);
  EXPECT_NEAR(Time::real_time_since_startup(), 0.5, 1e-12);
}

TEST_F(ClockTest, ACappedFrameRunsOnlyTheFixedStepsOfItsCappedTime) {
  TestRecorder& r = add_recorder(scene().create_object("Body"), "body");
  // Uncapped, 2 s would need 100 steps. 1/3 divided by 0.02 is 16.67, and the part step left over
  // does not run on this frame.
  game().frame(2.0);  // capped to 1/3 s: 16 steps of 0.02 s
  EXPECT_EQ(TestRecorder::labels_of("fixed_update").size(), 16u);
  EXPECT_FLOAT_EQ(r.fixed_delta_seen, Time::fixed_delta_time());
  EXPECT_FLOAT_EQ(Time::delta_time(), Time::maximum_delta_time());
}

TEST_F(ClockTest, TimeScaleZeroStopsScaledTimeAndPhysics) {
  add_recorder(scene().create_object("Body"), "body");
  // A negative scale is stored as 0, so scaled time can stop but not run backwards.
  Time::set_time_scale(-3.0f);
  EXPECT_EQ(Time::time_scale(), 0.0f);
  // 30 frames of 1/60 s are 0.5 s of real time. Update still runs on each of them, while fixed
  // steps, which are fed by scaled time, do not run at all.
  game().frames(30, kFrame);
  EXPECT_EQ(Time::time(), 0.0);
  EXPECT_EQ(Time::delta_time(), 0.0f);
  EXPECT_TRUE(TestRecorder::labels_of("fixed_update").empty());
  EXPECT_EQ(TestRecorder::labels_of("update").size(), 30u);
  EXPECT_NEAR(Time::real_time_since_startup(), 0.5, 1e-12);
}

TEST_F(ClockTest, TargetFrameRateIsKept) {
  EXPECT_EQ(Time::target_frame_rate(), -1);
  Time::set_target_frame_rate(30);
  EXPECT_EQ(Time::target_frame_rate(), 30);
  // Running frames must not reset the stored target.
  game().frames(2);
  EXPECT_EQ(Time::target_frame_rate(), 30);
}

}  // namespace
}  // namespace busway_test
