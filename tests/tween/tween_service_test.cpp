/*
 * Runs tweens frame by frame and checks values part way, at the end and after they are stopped.
 * Each test starts from a reset engine, creates a tween through the service and advances the
 * engine, which steps the tweens. Frames default to a sixtieth of a second, so frame counts stand
 * for times: 30 frames are half a second.
 */
#include "tween/tween_service.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/time/clock.h"

namespace tween {
namespace {

using engine::Engine;

class TweenServiceTest : public testing::Test {
 protected:
  void SetUp() override { Engine::reset(); }
  engine::GameObject& object() { return Engine::get().scene().create_object("thing"); }
  TweenService& tweens() { return TweenService::get(); }
};

TEST_F(TweenServiceTest, LocalMoveReachesItsEndAndCompletes) {
  auto& o = object();
  bool completed = false;
  auto tw = tweens().local_move(o, {6, 0, 0}, 1.0f);
  tw->on_complete([&] { completed = true; });
  // Half of the one second, so a linear move to 6 stands at 3. The 31 frames that follow go one
  // past the end, so rounding cannot leave it unfinished.
  Engine::get().frames(30);
  EXPECT_NEAR(o.transform().local_position().x, 3.0f, 1e-3f);
  Engine::get().frames(31);
  EXPECT_FLOAT_EQ(o.transform().local_position().x, 6.0f);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(tw->is_active());
  EXPECT_EQ(tweens().active_count(), 0);
}

TEST_F(TweenServiceTest, EndlessTurnByRestartsFromTheStartingRotation) {
  auto& o = object();
  o.transform().set_local_euler_angles({0, 90, 0});
  const glm::quat start = o.transform().local_rotation();
  tweens().local_rotate(o, {360, 0, 0}, 2.0f, RotateMode::by_local)->set_loops(-1);
  Engine::get().frames(30);  // a quarter turn about the own x axis
  // The turn is multiplied on the right of the start, which makes it a turn about the object's own
  // axis. Half a second of a two-second loop is 360 / 4 = 90 degrees.
  glm::quat quarter = start * engine::euler_degrees_to_quat({90, 0, 0});
  // A quaternion and its negative are the same rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(o.transform().local_rotation(), quarter)), 1.0f, 1e-4f);
  Engine::get().frames(120 * 5);  // five more whole loops: back at the quarter turn
  EXPECT_NEAR(std::abs(glm::dot(o.transform().local_rotation(), quarter)), 1.0f, 1e-3f);
  EXPECT_EQ(tweens().active_count(), 1);
}

TEST_F(TweenServiceTest, YoyoPlaysEveryOtherLoopBackwards) {
  float value = -1;
  auto tw = tweens().value(nullptr, 0.0f, 10.0f, 1.0f, [&](float v) { value = v; });
  tw->set_loops(2, LoopType::yoyo);
  // 1.5 seconds: one loop forward, then half of the second one back from 10, which gives 5.
  Engine::get().frames(90);  // half way back
  EXPECT_NEAR(value, 5.0f, 1e-3f);
  EXPECT_EQ(tw->completed_loops(), 1);
  Engine::get().frames(40);
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_FALSE(tw->is_active());
}

TEST_F(TweenServiceTest, EasesStartAtZeroAndEndAtOne) {
  for (Ease e :
       {Ease::linear, Ease::in_quad, Ease::out_quad, Ease::in_out_quad, Ease::in_out_sine}) {
    EXPECT_NEAR(apply_ease(e, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(apply_ease(e, 1.0f), 1.0f, 1e-6f);
  }
  // Squaring gives 0.5 * 0.5 = 0.25, and the out form mirrors it as 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(apply_ease(Ease::in_quad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(apply_ease(Ease::out_quad, 0.5f), 0.75f);
  EXPECT_NEAR(apply_ease(Ease::in_out_sine, 0.5f), 0.5f, 1e-6f);
}

TEST_F(TweenServiceTest, KillByTargetStopsOnlyThatTargetsTweens) {
  auto& a = object();
  auto& b = object();
  tweens().local_move(a, {1, 0, 0}, 1.0f);
  tweens().local_rotate(a, {0, 90, 0}, 1.0f);
  tweens().local_move(b, {1, 0, 0}, 1.0f);
  Engine::get().frames(15);
  // Returns how many tweens it stopped, here the move and the turn. The target is left where it
  // was, not sent to the end.
  EXPECT_EQ(tweens().kill(a), 2);
  const float held = a.transform().local_position().x;
  Engine::get().frames(60);
  EXPECT_FLOAT_EQ(a.transform().local_position().x, held);
  EXPECT_FLOAT_EQ(b.transform().local_position().x, 1.0f);
}

TEST_F(TweenServiceTest, DiesWithItsTargetAndCanRunInRealTime) {
  auto& a = object();
  auto tw = tweens().local_move(a, {1, 0, 0}, 1.0f);
  engine::destroy(&a);
  Engine::get().frames(2);
  EXPECT_FALSE(tw->is_active());

  auto& b = object();
  // At this scale 60 frames pass 0.01 seconds of game time. The unscaled move still finishes its
  // second, while the scaled tween has barely begun.
  engine::Time::set_time_scale(0.01f);
  tweens().local_move(b, {1, 0, 0}, 1.0f)->set_unscaled(true);
  auto slow = tweens().value(&b, 0.0f, 1.0f, 1.0f, [](float) {});
  Engine::get().frames(60);
  EXPECT_NEAR(b.transform().local_position().x, 1.0f, 1e-4f);
  EXPECT_TRUE(slow->is_active());
}

}  // namespace
}  // namespace tween
