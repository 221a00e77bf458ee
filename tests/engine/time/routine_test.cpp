// Routines: coroutines owned by a component, waiting in scaled or real time or a frame.
#include "engine/time/routine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/scene.h"
#include "engine/time/clock.h"
#include "tests/engine/core/test_recorder.h"

namespace busway_test {
namespace {

using engine::GameObject;
using engine::Routine;
using Calls = std::vector<std::string>;

constexpr double kFrame = 1.0 / 60.0;

// The routine keeps the raw pointer across its wait, so the recorder must still be alive whenever
// the body resumes.
Routine announce(TestRecorder* r) {
  r->record("announce:0");
  co_await engine::next_frame();
  r->record("announce:1");
}

Routine throw_after_a_frame(TestRecorder* r) {
  // This wait moves the throw out of start_routine and into a frame, where the engine is the one
  // resuming the body.
  co_await engine::next_frame();
  r->record("thrower:throwing");
  throw std::runtime_error("broken routine");
}

Routine stop_self(TestRecorder* r) {
  co_await engine::next_frame();
  // Stopping a routine from inside its own body does not cut the body short; it only means that
  // the next wait is never resumed.
  r->stop_routine("self");
  r->record("self:after_stop");  // runs on to its next wait, then is gone
  co_await engine::next_frame();
  r->record("self:never");
}

class RoutineTest : public EngineTest {
 protected:
  static bool seen(const std::string& call) {
    return std::find(calls().begin(), calls().end(), call) != calls().end();
  }
  // Frame numbers on which each of the routine's three ticks were recorded.
  static std::vector<unsigned long long> tick_frames(const std::string& prefix,
                                                     unsigned long long limit) {
    std::vector<unsigned long long> out;
    // The limit ends the loop when a tick never comes. The list is then shorter than three, so the
    // caller's comparison fails instead of the test hanging.
    while (out.size() < 3 && engine::Time::frame_count() < limit) {
      calls().clear();  // long waits: look at this frame's calls only
      game().frame(kFrame);
      // Only the next number in sequence is looked for, and at most one is taken per frame. Two
      // ticks on the same frame would therefore leave the list short.
      if (seen(prefix + std::to_string(out.size() + 1))) out.push_back(engine::Time::frame_count());
    }
    return out;
  }
};

// One routine run at one time scale. The ticks are absolute frame numbers, so they include the
// frames run before the start: a one-second wait started after 5 frames first ends on frame 65.
struct WaitCase {
  std::string routine;
  float time_scale;
  int frames_before;
  std::vector<unsigned long long> ticks;
};

TEST_F(RoutineTest, WaitsEndOnTheFrameThatReachesTheirDeadline) {
  // The scaled and real-time routines tick once a second. At scale 0.5 a frame adds 1/120 s of
  // scaled time, so a tick takes 120 frames; at 0.01 it takes 6000. Real-time waits take 60 frames
  // at any scale, even 0, and frame waits end on the very next frame.
  const WaitCase cases[] = {
      {"tick_scaled", 1.0f, 0, {60, 120, 180}},   {"tick_scaled", 1.0f, 5, {65, 125, 185}},
      {"tick_scaled", 0.5f, 0, {120, 240, 360}},  {"tick_scaled", 0.01f, 0, {6000, 12000, 18000}},
      {"tick_realtime", 1.0f, 0, {60, 120, 180}}, {"tick_realtime", 0.01f, 0, {60, 120, 180}},
      {"tick_realtime", 0.0f, 3, {63, 123, 183}}, {"tick_frames", 0.01f, 0, {1, 2, 3}},
      {"tick_frames", 1.0f, 9, {10, 11, 12}},
  };
  for (const WaitCase& c : cases) {
    // The expected frames are absolute, so each case needs the frame count to start from zero
    // again. The time scale is set after this for the same reason: every case begins from a fresh
    // engine state.
    clean();
    engine::Time::set_time_scale(c.time_scale);
    TestRecorder& r = add_recorder(scene().create_object("Runner"), "r");
    game().frames(c.frames_before, kFrame);
    r.start_routine(c.routine);
    EXPECT_TRUE(r.routine_running(c.routine));
    // Two spare frames let a tick that comes slightly late show up in the failure message with its
    // real frame number.
    EXPECT_EQ(tick_frames("r." + c.routine + ":", c.ticks.back() + 2), c.ticks)
        << c.routine << " at time scale " << c.time_scale;
    // The third tick is the last thing the routine does, so it must no longer count as running.
    EXPECT_FALSE(r.routine_running(c.routine));
  }
}

TEST_F(RoutineTest, BodyRunsAtOnceUpToItsFirstWait) {
  TestRecorder& r = add_recorder(scene().create_object("Runner"), "r");
  r.start_routine("announce", announce(&r));
  // No frame has run yet, so this record can only come from inside start_routine.
  EXPECT_EQ(calls().back(), "r.announce:0");
  EXPECT_TRUE(r.routine_running("announce"));
  game().frame(kFrame);
  EXPECT_TRUE(seen("r.announce:1"));
  EXPECT_FALSE(r.routine_running("announce"));
}

TEST_F(RoutineTest, StopByNameStopsEveryRoutineOfThatNameOnly) {
  TestRecorder& r = add_recorder(scene().create_object("Runner"), "r");
  r.start_routine("tick_frames");
  // Starting a name that is already running does not replace the first routine; both go on side by
  // side, which gives the count of 2 below.
  r.start_routine("tick_frames");
  r.start_routine("tick_realtime");
  game().frame(kFrame);
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "r.tick_frames:1"), 2);

  r.stop_routine("tick_frames");
  EXPECT_FALSE(r.routine_running("tick_frames"));
  EXPECT_TRUE(r.routine_running("tick_realtime"));
  // With the frame above this makes 181, enough for the third real-time tick on frame 180.
  game().frames(180, kFrame);
  EXPECT_FALSE(seen("r.tick_frames:2"));
  EXPECT_TRUE(seen("r.tick_realtime:3"));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGood) {
  GameObject& panel = scene().create_object("Panel");
  TestRecorder& r = add_recorder(panel, "r");
  r.start_routine("tick_frames");
  r.start_routine("tick_scaled");
  game().frame(kFrame);
  EXPECT_TRUE(seen("r.tick_frames:1"));

  panel.set_active(false);
  EXPECT_FALSE(r.routine_running("tick_frames"));
  EXPECT_FALSE(r.routine_running("tick_scaled"));
  // Activating the object again must not bring back what deactivation stopped. The 200 frames that
  // follow are well past the 60 that the scaled routine would have needed for its first tick.
  panel.set_active(true);
  game().frames(200, kFrame);
  EXPECT_FALSE(seen("r.tick_frames:2"));
  EXPECT_FALSE(seen("r.tick_scaled:1"));

  // The first run already recorded the same tick, so without clearing the list the last check
  // would pass on the old entry.
  calls().clear();
  r.start_routine("tick_frames");  // starts again from the beginning
  game().frame(kFrame);
  EXPECT_TRUE(seen("r.tick_frames:1"));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
  GameObject& panel = scene().create_object("Panel");
  TestRecorder& r = add_recorder(panel, "r");
  panel.set_active(false);
  r.start_routine("tick_frames");
  // The coroutine object is created before the call can refuse it. That announce:0 is missing
  // shows that creating a routine runs none of its body; only a successful start does.
  r.start_routine("announce", announce(&r));
  EXPECT_FALSE(r.routine_running("tick_frames"));
  EXPECT_FALSE(seen("r.announce:0"));
  panel.set_active(true);
  game().frames(5, kFrame);
  EXPECT_FALSE(seen("r.tick_frames:1"));
}

TEST_F(RoutineTest, DestroyedObjectDropsItsRoutinesAtTheEndOfTheFrame) {
  GameObject& object = scene().create_object("Runner");
  TestRecorder& r = add_recorder(object, "r");
  r.start_routine("tick_frames");
  // Destruction is put off to the end of the frame, so the routine gets one more resume, and none
  // after that.
  engine::destroy(&object);
  game().frame(kFrame);  // still alive while this frame's routines run
  EXPECT_TRUE(seen("r.tick_frames:1"));
  game().frames(5, kFrame);
  EXPECT_FALSE(seen("r.tick_frames:2"));
}

TEST_F(RoutineTest, UnloadedSceneDropsRoutinesEvenWhenAnInstanceKeepsTheComponent) {
  auto recorder = std::make_shared<TestRecorder>();
  recorder->label = "held";
  recorder->register_instance = true;
  scene().create_object("Holder").attach(recorder);
  recorder->start_routine("tick_frames");
  recorder->start_routine("tick_realtime");
  // Giving up the local pointer leaves the scene object and the registered instance as the
  // holders, so after the scene change the instance alone keeps the component.
  recorder.reset();
  game().frame(kFrame);
  EXPECT_TRUE(seen("held.tick_frames:1"));

  game().replace_scene(std::make_unique<engine::Scene>("Next", 1));
  // The component must still exist here. Otherwise the missing ticks below would only show that it
  // had died, not that its routines were dropped with the scene.
  ASSERT_TRUE(TestRecorder::instance);
  EXPECT_FALSE(TestRecorder::instance->routine_running("tick_frames"));
  game().frames(200, kFrame);
  EXPECT_FALSE(seen("held.tick_frames:2"));
  EXPECT_FALSE(seen("held.tick_realtime:1"));
}

TEST_F(RoutineTest, ARoutineThatThrowsEndsAloneAndTheOthersGoOn) {
  TestRecorder& r = add_recorder(scene().create_object("Runner"), "r");
  // The thrower is started first, so the tick routine has to survive an exception raised ahead of
  // it on frame 1. Three ticks in three frames show that it did not lose even that frame.
  r.start_routine("thrower", throw_after_a_frame(&r));
  r.start_routine("tick_frames");
  game().frames(3, kFrame);
  EXPECT_TRUE(seen("r.thrower:throwing"));
  EXPECT_FALSE(r.routine_running("thrower"));
  EXPECT_TRUE(seen("r.tick_frames:3"));
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
  TestRecorder& r = add_recorder(scene().create_object("Runner"), "r");
  r.start_routine("self", stop_self(&r));
  r.start_routine("tick_frames");
  // Frame 1 resumes the body, which stops itself and reaches its second wait. Frames 2 and 3 would
  // resume it again if it were still listed.
  game().frames(3, kFrame);
  EXPECT_TRUE(seen("r.self:after_stop"));
  EXPECT_FALSE(seen("r.self:never"));
  EXPECT_FALSE(r.routine_running("self"));
  EXPECT_TRUE(seen("r.tick_frames:3")) << "the routine after it is not skipped";
}

TEST_F(RoutineTest, RoutinesOfDifferentComponentsResumeInTheOrderTheyFirstStarted) {
  TestRecorder& a = add_recorder(scene().create_object("A"), "a");
  TestRecorder& b = add_recorder(scene().create_object("B"), "b");
  // B starts first although A was created first, so the expected order can only come from the
  // order of the starts.
  b.start_routine("tick_frames");
  a.start_routine("tick_frames");
  game().frame(kFrame);
  EXPECT_EQ(TestRecorder::labels_of("tick_frames:1"), (Calls{"b", "a"}));
}

}  // namespace
}  // namespace busway_test
