/*
 * Checks the input state that game code reads. Key, mouse and touch events are fed at any time but
 * are picked up when Engine::frame() begins, and edges, motion and touch phases then hold for that
 * one frame. Action values differ: they can be read as soon as they are set, and only their down
 * and up edges wait for a frame. The tests therefore feed, step and read, in that order.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/frame/engine.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
 protected:
  // Input is one of the engine's systems, so a reset also drops keys still held by the previous
  // test.
  void SetUp() override { Engine::reset(); }
  static void step() { Engine::get().frame(1.0 / 60); }
};

// Counts, from its update, the frames on which the space key went down.
class KeyWatcher : public Component {
 public:
  int downs = 0;
  int held_frames = 0;
  void update() override {
    // The bool adds 0 or 1, so the counters count frames and not events.
    downs += Input::get_key_down(Key::space);
    held_frames += Input::get_key(Key::space);
  }
};

TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
  Input::feed_key(Key::space, true);
  EXPECT_FALSE(Input::get_key(Key::space));  // seen from the next frame on
  step();
  EXPECT_TRUE(Input::get_key(Key::space));
  EXPECT_TRUE(Input::get_key_down(Key::space));
  // Nothing is fed before this step: the key stays held, but its down edge is over.
  step();
  EXPECT_TRUE(Input::get_key(Key::space));
  EXPECT_FALSE(Input::get_key_down(Key::space));
  Input::feed_key(Key::space, false);
  step();
  EXPECT_FALSE(Input::get_key(Key::space));
  EXPECT_TRUE(Input::get_key_up(Key::space));
  step();
  EXPECT_FALSE(Input::get_key_up(Key::space));
}

TEST_F(InputTest, GameCodeSeesADownEdgeOnOneFrameOnly) {
  auto& watcher = Engine::get().scene().create_object("Watcher").add_component<KeyWatcher>();
  // Lets the watcher run a frame before the key is pressed, so the counts below cover just the
  // four later frames.
  step();
  Input::feed_key(Key::space, true);
  Input::feed_key(Key::space, true);  // key repeat is not a new press
  for (int i = 0; i < 4; ++i) step();
  EXPECT_EQ(watcher.downs, 1);
  EXPECT_EQ(watcher.held_frames, 4);
}

TEST_F(InputTest, ATapBetweenTwoFramesShowsBothEdges) {
  Input::feed_mouse_button(0, true);
  // Press and release fall within the same frame. Both edges must be kept or a quick tap would be
  // lost, while the held state follows the last event and reads as up.
  Input::feed_mouse_button(0, false);
  step();
  EXPECT_TRUE(Input::get_mouse_button_down(0));
  EXPECT_TRUE(Input::get_mouse_button_up(0));
  EXPECT_FALSE(Input::get_mouse_button(0));
  EXPECT_FALSE(Input::get_mouse_button_down(1));
  step();
  EXPECT_FALSE(Input::get_mouse_button_down(0));
  EXPECT_FALSE(Input::get_mouse_button_up(0));
}

TEST_F(InputTest, MouseAxesArePixelsTimesATenthForOneFrame) {
  Input::feed_mouse_motion({100, 100});  // the first position moves nothing
  step();
  EXPECT_EQ(Input::get_axis("Mouse X"), 0.0f);
  Input::feed_mouse_motion({120, 95});
  // Motions within a frame add up: x goes from 100 to 130, so 30 pixels give 3.0, and y from 100
  // to 90 gives -1.0.
  Input::feed_mouse_motion({130, 90});
  step();
  EXPECT_FLOAT_EQ(Input::get_axis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(Input::get_axis("Mouse Y"), -1.0f);
  EXPECT_EQ(Input::mouse_position(), glm::vec2(130, 90));
  // Without new motion the axis falls back to 0, though the pointer stays where it is.
  step();
  EXPECT_EQ(Input::get_axis("Mouse X"), 0.0f);
  // An unknown axis name reads as 0 and is not an error.
  EXPECT_EQ(Input::get_axis("No Such Axis"), 0.0f);
}

TEST_F(InputTest, KeyAxesReadMinusOneZeroOrOne) {
  // Letters and arrows feed the same axes: A gives -1 on the horizontal one, and the up arrow +1
  // on the vertical one.
  Input::feed_key(Key::a, true);
  Input::feed_key(Key::up, true);
  step();
  EXPECT_EQ(Input::get_axis("Horizontal"), -1.0f);
  EXPECT_EQ(Input::get_axis("Vertical"), 1.0f);
  Input::feed_key(Key::right, true);  // both ways at once cancel out
  step();
  EXPECT_EQ(Input::get_axis("Horizontal"), 0.0f);
}

TEST_F(InputTest, ActionsReadTheStrongestSourceAndClamp) {
  // Each source keeps its own value for an action. No step is needed before reading it.
  Input::set_action(Action::throttle, 1.0f, InputSource::script);
  Input::set_action(Action::throttle, 0.0f, InputSource::keyboard);
  EXPECT_EQ(Input::get_action(Action::throttle),
            1.0f);  // a released key does not cancel the script

  Input::set_action(Action::steer, 0.4f, InputSource::screen);
  // The strongest is the one furthest from 0, and it keeps its sign: -0.9 beats 0.4.
  Input::set_action(Action::steer, -0.9f, InputSource::gamepad);
  EXPECT_FLOAT_EQ(Input::get_action(Action::steer), -0.9f);
  // Values beyond the range are cut to it, so 3.0 reads as 1.0.
  Input::set_action(Action::brake, 3.0f);
  EXPECT_EQ(Input::get_action(Action::brake), 1.0f);
  EXPECT_EQ(action_from_name("handbrake"), Action::handbrake);
}

TEST_F(InputTest, ActionEdgesChangeAsAFrameBegins) {
  Input::set_action(Action::horn, 1.0f, InputSource::screen);
  // The value is set already, but the edge comes from comparing frames and so does not show before
  // the next one begins.
  EXPECT_FALSE(Input::get_action_down(Action::horn));
  step();
  EXPECT_TRUE(Input::get_action_down(Action::horn));
  step();
  EXPECT_FALSE(Input::get_action_down(Action::horn));
  Input::set_action(Action::horn, 0.0f, InputSource::screen);
  step();
  EXPECT_TRUE(Input::get_action_up(Action::horn));
  step();
  EXPECT_FALSE(Input::get_action_up(Action::horn));
}

TEST_F(InputTest, TouchesBeginMoveEndAndLeave) {
  Input::feed_touch(7, TouchPhase::began, {10, 10});
  step();
  ASSERT_EQ(Input::touch_count(), 1);
  EXPECT_EQ(Input::get_touch(0).phase, TouchPhase::began);
  EXPECT_EQ(Input::get_touch(0).finger_id, 7);
  // A finger that is down without a new event still counts as a touch and turns stationary.
  step();
  EXPECT_EQ(Input::get_touch(0).phase, TouchPhase::stationary);
  Input::feed_touch(7, TouchPhase::moved, {25, 5});
  step();
  EXPECT_EQ(Input::get_touch(0).phase, TouchPhase::moved);
  // The delta is the new position less the last one: (25 - 10, 5 - 10).
  EXPECT_EQ(Input::get_touch(0).delta, glm::vec2(15, -5));
  Input::feed_touch(7, TouchPhase::ended, {25, 5});
  Input::feed_touch(8, TouchPhase::moved, {1, 1});  // never went down: ignored
  step();
  ASSERT_EQ(Input::touch_count(), 1);
  // The ended touch stays in the list for one frame so that game code can see it end, and is gone
  // after the next step.
  EXPECT_EQ(Input::get_touch(0).phase, TouchPhase::ended);
  step();
  EXPECT_EQ(Input::touch_count(), 0);
}

TEST_F(InputTest, KeyNamesRoundTrip) {
  for (Key key : {Key::a, Key::digit7, Key::space, Key::left_shift, Key::right}) {
    EXPECT_EQ(key_from_name(key_name(key)), key) << key_name(key);
  }
  // Names of several words are written with a space, not with the enumerator's underscore.
  EXPECT_EQ(key_from_name("left shift"), Key::left_shift);
  EXPECT_FALSE(key_from_name("hyper").has_value());
}

TEST_F(InputTest, ReadingBeforeAnyInputSeesEverythingAtRest) {
  // No frame has run and nothing was fed since the reset, so reading must work without any
  // preparation.
  EXPECT_FALSE(Input::get_key(Key::w));
  EXPECT_FALSE(Input::get_key_down(Key::w));
  EXPECT_EQ(Input::get_action(Action::throttle), 0.0f);
}

}  // namespace
}  // namespace engine
