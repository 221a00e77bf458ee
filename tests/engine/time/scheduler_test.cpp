// Delayed calls by method name, in scaled time.
#include "engine/time/scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/time/clock.h"
#include "tests/engine/core/test_recorder.h"

namespace busway_test {
namespace {

using engine::GameObject;
using Calls = std::vector<std::string>;

constexpr double kFrame = 1.0 / 60.0;

class SchedulerTest : public EngineTest {
 protected:
  // Steps frames until `call` has been recorded; returns the frame it happened on, 0 if never.
  static unsigned long long frame_of(const std::string& call, unsigned long long limit) {
    // The frame is counted before the list is searched, so a call that was found gives at least 1
    // and the 0 returned for a miss cannot be mistaken for a frame.
    while (engine::Time::frame_count() < limit) {
      calls().clear();  // long waits: look at this frame's calls only
      game().frame(kFrame);
      if (std::find(calls().begin(), calls().end(), call) != calls().end())
        return engine::Time::frame_count();
    }
    return 0;
  }
};

// The expected frame is frames_before plus the delay divided by the scaled time of one frame. For
// example, 0.02 s at scale 0.01 takes 0.02 * 60 / 0.01 = 120 frames, and after 7 earlier frames
// that is frame 127.
struct DueCase {
  float time_scale;
  float delay;
  int frames_before;  // frames already run when the call is scheduled
  unsigned long long expected_frame;
};

TEST_F(SchedulerTest, CallRunsOnTheFrameWhoseScaledTimeReachesItsDueTime) {
  // A zero delay still waits for the next frame. The long slow cases, up to 78000 frames, show
  // whether small errors in the summed time push a call onto a neighbouring frame.
  const DueCase cases[] = {
      {1.0f, 13.0f, 0, 780},    {1.0f, 13.0f, 10, 790},   {1.0f, 0.5f, 0, 30},
      {1.0f, 0.0f, 0, 1},       {0.5f, 2.0f, 0, 240},     {0.01f, 1.0f, 0, 6000},
      {0.01f, 1.0f, 123, 6123}, {0.01f, 13.0f, 0, 78000}, {0.01f, 0.02f, 7, 127},
  };
  for (const DueCase& c : cases) {
    // Expected frames count from zero, so no frames or pending calls may carry over from the case
    // before.
    clean();
    engine::Time::set_time_scale(c.time_scale);
    TestRecorder& r = add_recorder(scene().create_object("Caller"), "r");
    game().frames(c.frames_before, kFrame);
    r.invoke("ping", c.delay);
    EXPECT_EQ(frame_of("r.ping", c.expected_frame + 2), c.expected_frame)
        << c.delay << " s at time scale " << c.time_scale << " after " << c.frames_before
        << " frames";
  }
}

TEST_F(SchedulerTest, EveryInvokeIsItsOwnPendingCall) {
  TestRecorder& r = add_recorder(scene().create_object("Caller"), "r");
  r.invoke("ping", 1.0f);
  r.invoke("ping", 1.0f);
  r.invoke("ping", 2.0f);
  r.invoke("add", 1.0f);
  EXPECT_EQ(r.pending_invokes("ping"), 3);
  EXPECT_EQ(r.pending_invokes(), 4);

  // 60 frames make one second: both one-second pings and the add run and leave the list, and only
  // the two-second ping stays pending.
  game().frames(60, kFrame);
  EXPECT_EQ(TestRecorder::labels_of("ping").size(), 2u);
  EXPECT_EQ(r.pending_invokes("ping"), 1);
  EXPECT_EQ(r.pending_invokes(), 1);
  game().frames(60, kFrame);
  EXPECT_EQ(TestRecorder::labels_of("ping").size(), 3u);
  EXPECT_EQ(r.pending_invokes(), 0);
}

// At 0.25 s B's ping runs before A's rename, as it was scheduled first. At 0.5 s A's ping comes
// before B's for the same reason, and by then A's label is empty. That gives b, empty, b.
TEST_F(SchedulerTest, DueCallsRunEarliestFirstThenInSchedulingOrder) {
  TestRecorder& a = add_recorder(scene().create_object("A"), "a");
  TestRecorder& b = add_recorder(scene().create_object("B"), "b");
  a.invoke("ping", 0.5f);
  b.invoke("ping", 0.25f);
  a.invoke("rename", 0.25f);  // renamed to "" before its ping: no argument given
  b.invoke("ping", 0.5f);
  game().frames(30, kFrame);
  EXPECT_EQ(TestRecorder::labels_of("ping"), (Calls{"b", "", "b"}));
}

TEST_F(SchedulerTest, CancelDropsTheNamedCallsOrAllOfThem) {
  TestRecorder& r = add_recorder(scene().create_object("Caller"), "r");
  r.invoke("ping", 1.0f);
  r.invoke("ping", 2.0f);
  r.invoke("add", 1.0f);
  // Cancelling by name takes both pings, whatever their due times, and leaves the add.
  r.cancel_invoke("ping");
  EXPECT_EQ(r.pending_invokes(), 1);
  r.invoke("ping", 1.0f);
  r.cancel_invoke();
  EXPECT_EQ(r.pending_invokes(), 0);
  // Three seconds go past the longest delay used, so a call that was only hidden from the count
  // would still run and be seen.
  game().frames(180, kFrame);
  EXPECT_TRUE(TestRecorder::labels_of("ping").empty());
  EXPECT_EQ(r.count, 0);
}

TEST_F(SchedulerTest, ACallScheduledByADelayedCallWaitsForALaterFrame) {
  TestRecorder& r = add_recorder(scene().create_object("Caller"), "r");
  // The ping schedules itself again with no delay. If a new call could run on the frame that made
  // it, this would never end; instead there is one ping per frame and one always waiting.
  r.actions["ping"] = [](TestRecorder& self) { self.invoke("ping", 0.0f); };
  r.invoke("ping", 0.0f);
  game().frames(3, kFrame);
  EXPECT_EQ(TestRecorder::labels_of("ping").size(), 3u);
  EXPECT_EQ(r.pending_invokes("ping"), 1);
}

TEST_F(SchedulerTest, UnknownMethodIsReportedAndSkipped) {
  TestRecorder& r = add_recorder(scene().create_object("Caller"), "r");
  // The unknown name is accepted here and counts as pending until it falls due. It is scheduled
  // ahead of the ping with the same delay, so the ping also shows that a failed lookup does not
  // hold up later calls.
  r.invoke("no_such_method", 0.1f);
  r.invoke("ping", 0.1f);
  game().frames(10, kFrame);
  EXPECT_EQ(TestRecorder::labels_of("ping"), Calls{"r"});
  EXPECT_EQ(r.pending_invokes(), 0);
}

TEST_F(SchedulerTest, CallsDueOnTheFrameOfDestructionStillRunButLaterOnesAreDropped) {
  GameObject& object = scene().create_object("Caller");
  TestRecorder& r = add_recorder(object, "r");
  r.invoke("ping", 0.5f);
  r.invoke("ping", 1.0f);
  // 29 frames are about 0.483 s, one frame short of the first call.
  game().frames(29, kFrame);
  engine::destroy(&object);
  game().frame(kFrame);  // the 0.5 s call falls due on this frame, before the object goes
  EXPECT_EQ(TestRecorder::labels_of("ping"), Calls{"r"});
  game().frames(120, kFrame);
  EXPECT_EQ(TestRecorder::labels_of("ping"), Calls{"r"});
}

TEST_F(SchedulerTest, CallsOfAnUnloadedSceneAreDroppedEvenWhenAnInstanceKeepsTheComponent) {
  auto recorder = std::make_shared<TestRecorder>();
  recorder->label = "held";
  recorder->register_instance = true;
  scene().create_object("Holder").attach(recorder);
  TestRecorder& other = add_recorder(scene().create_object("Other"), "other");
  recorder->invoke("ping", 1.0f);
  other.invoke("ping", 1.0f);
  EXPECT_EQ(recorder->pending_invokes(), 1);
  // From here the test holds no pointer of its own, so only the registered instance can keep the
  // component alive once its scene is gone.
  recorder.reset();

  game().replace_scene(std::make_unique<engine::Scene>("Next", 1));
  ASSERT_TRUE(TestRecorder::instance);
  EXPECT_EQ(TestRecorder::instance->pending_invokes(), 0);
  // Two seconds pass the due time of both calls: the one whose component is still held and the one
  // whose component went with the scene.
  game().frames(120, kFrame);
  EXPECT_TRUE(TestRecorder::labels_of("ping").empty());

  // A component of the new scene schedules as usual.
  TestRecorder& fresh = add_recorder(scene().create_object("Fresh"), "fresh");
  // The delay counts from this call, not from the start of the scene, so 60 more frames are
  // enough.
  fresh.invoke("ping", 1.0f);
  game().frames(60, kFrame);
  EXPECT_EQ(TestRecorder::labels_of("ping"), Calls{"fresh"});
}

}  // namespace
}  // namespace busway_test
