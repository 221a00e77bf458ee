/*
 * Checks that on-screen buttons write their input action while held and let go of it when
 * released, hidden or unusable. The fixture lays out a row of buttons on a canvas with
 * DriveControls, all sharing one click object. A press reaches a button in three ways: by calling
 * its handlers directly, through UiSystem as a mouse, or through Input as a finger. The first two
 * are checked at once, but finger input is checked after a step, since a frame has to run to
 * process it. The later tests cover when the click plays and when the driving buttons are shown.
 */
#include "vehicle/drive_controls.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/input/input.h"
#include "engine/store/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/mode_selection.h"

namespace {

using engine::Action;
using engine::Engine;
using engine::GameObject;
using engine::Input;
using vehicle::DriveAction;
using vehicle::DriveButton;

// Also sets the spacing: buttons start two sizes apart, at x = 0, 200, 400 and so on, which leaves
// a gap one button wide between neighbours.
constexpr float kButtonSize = 100.0f;

// Counts how often its object was switched on: a sound object plays each time.
class PlayCounter : public engine::Component {
 public:
  int plays = 0;
  void on_enable() override { ++plays; }
};

class OnScreenControls : public ::testing::Test {
 protected:
  // The setting is forced to "always" so that the driving buttons stay shown whatever device a
  // test uses; under "auto" they would be hidden until a finger touched the screen.
  void SetUp() override {
    Engine::reset();
    mode_selection::instance.reset();
    engine::settings().reset();
    engine::settings().set_text("touch_controls", "always");  // a phone player
    engine::Scene& scene = Engine::get().scene();
    canvas = &scene.create_object("DriveCanvas");
    canvas->add_component<engine::Canvas>();
    canvas->add_component<vehicle::DriveControls>();
    click = &scene.create_object("click");
    // Switched off before the counter is added, so that plays starts at 0 and the first switch-on
    // counted is the one made by a press.
    click->set_active(false);
    sound = &click->add_component<PlayCounter>();
    const DriveAction actions[] = {DriveAction::throttle,   DriveAction::brake,
                                   DriveAction::steer_left, DriveAction::steer_right,
                                   DriveAction::handbrake,  DriveAction::horn,
                                   DriveAction::camera};
    float x = 0.0f;
    for (DriveAction a : actions) {
      buttons[a] = &add_button(a, {x, 0.0f});
      x += 2.0f * kButtonSize;
    }
  }
  void TearDown() override {
    mode_selection::instance.reset();
    engine::settings().reset();
  }

  // With anchors and pivot all at zero, anchored_position is the button's own corner measured from
  // the canvas corner, so the layout can be worked out from the numbers alone.
  DriveButton& add_button(DriveAction action, glm::vec2 corner) {
    GameObject& o = Engine::get().scene().create_object("button", canvas);
    auto& rect = o.add_component<engine::RectTransform>();
    rect.anchor_min = rect.anchor_max = rect.pivot = glm::vec2(0.0f);
    rect.anchored_position = corner;
    rect.size_delta = glm::vec2(kButtonSize);
    o.add_component<engine::Image>();
    auto& b = o.add_component<DriveButton>();
    b.action = action;
    b.click_sound.reset(click);
    return b;
  }
  // Uses the laid-out screen rectangle, because mouse and finger positions are given in screen
  // coordinates. at() throws for an action that has no button.
  glm::vec2 centre(DriveAction a) const {
    return buttons.at(a)
        ->game_object()
        ->get_component<engine::RectTransform>()
        ->screen_rect()
        .center();
  }
  void select_mode(int mode) {
    GameObject& o = Engine::get().scene().create_object("ModeScreen");
    o.add_component<mode_selection>().mode_number = mode;
  }
  // Advances one frame, in which fed touches are matched to buttons and changed settings take
  // effect.
  static void step() { Engine::get().frame(1.0 / 60.0); }
  // Goes straight to the handler and skips the search for the button under the pointer, so a test
  // using it does not depend on the layout.
  static void press(DriveButton& b) { b.pointer_down(engine::PointerEvent{}); }
  static void release(DriveButton& b) { b.pointer_up(engine::PointerEvent{}); }

  GameObject* canvas = nullptr;
  GameObject* click = nullptr;
  PlayCounter* sound = nullptr;
  std::map<DriveAction, DriveButton*> buttons;
};

// The button and the action are separate because two buttons share Action::steer and differ only
// in the sign of the value.
struct ButtonCase {
  DriveAction button;
  Action action;
  float value;
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class EachButton : public OnScreenControls, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(EachButton, HoldsItsActionWhilePressed) {
  const ButtonCase c = GetParam();
  press(*buttons[c.button]);
  EXPECT_EQ(Input::get_action(c.action), c.value);
  for (Action other : {Action::throttle, Action::brake, Action::steer, Action::handbrake,
                       Action::horn, Action::camera}) {
    if (other != c.action) {
      // Guards against a button writing to an action that is not its own.
      EXPECT_EQ(Input::get_action(other), 0.0f) << engine::action_name(other);
    }
  }
  step();
  EXPECT_EQ(Input::get_action(c.action), c.value);  // held, not a one-frame tap
  release(*buttons[c.button]);
  EXPECT_EQ(Input::get_action(c.action), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, EachButton,
    ::testing::Values(ButtonCase{DriveAction::throttle, Action::throttle, 1.0f},
                      ButtonCase{DriveAction::brake, Action::brake, 1.0f},
                      ButtonCase{DriveAction::steer_left, Action::steer, -1.0f},
                      ButtonCase{DriveAction::steer_right, Action::steer, 1.0f},
                      ButtonCase{DriveAction::handbrake, Action::handbrake, 1.0f},
                      ButtonCase{DriveAction::horn, Action::horn, 1.0f},
                      ButtonCase{DriveAction::camera, Action::camera, 1.0f}),
    [](const auto& info) {
      // The names table is indexed by the enum's numeric value, so its order has to match the
      // declaration of DriveAction.
      return std::string(
          engine::EnumNames<DriveAction>::names[static_cast<size_t>(info.param.button)]);
    });

TEST_F(OnScreenControls, BothSteeringButtonsTogetherSteerStraight) {
  press(*buttons[DriveAction::steer_left]);
  press(*buttons[DriveAction::steer_right]);
  // The two buttons add up: -1 + 1 = 0. Letting go of the left one must leave the +1 of the right
  // one, so a release may not simply write zero to the shared action.
  EXPECT_EQ(Input::get_action(Action::steer), 0.0f);
  release(*buttons[DriveAction::steer_left]);
  EXPECT_EQ(Input::get_action(Action::steer), 1.0f);
}

TEST_F(OnScreenControls, TheMousePressesAndReleasesThroughTheUi) {
  engine::UiSystem& ui = engine::UiSystem::get();
  ui.pointer_down(centre(DriveAction::throttle));
  EXPECT_EQ(Input::get_action(Action::throttle), 1.0f);
  // Moving 3 units from the centre stays well inside a button 100 wide, so the hold must survive
  // it.
  ui.pointer_move(centre(DriveAction::throttle) + glm::vec2(3.0f, 0.0f));
  EXPECT_EQ(Input::get_action(Action::throttle), 1.0f);
  ui.pointer_up(centre(DriveAction::throttle));
  EXPECT_EQ(Input::get_action(Action::throttle), 0.0f);
}

TEST_F(OnScreenControls, EachFingerHoldsTheButtonUnderIt) {
  // The first argument identifies the finger; later moves and ends with the same number continue
  // that finger's touch.
  Input::feed_touch(1, engine::TouchPhase::began, centre(DriveAction::throttle));
  Input::feed_touch(2, engine::TouchPhase::began, centre(DriveAction::steer_left));
  step();
  EXPECT_EQ(Input::get_action(Action::throttle), 1.0f);
  EXPECT_EQ(Input::get_action(Action::steer), -1.0f);
  // Sliding the steering thumb over to the other button.
  Input::feed_touch(2, engine::TouchPhase::moved, centre(DriveAction::steer_right));
  step();
  // The slide must release the left button as well as press the right one; if both were held the
  // sum would be 0.
  EXPECT_EQ(Input::get_action(Action::steer), 1.0f);
  Input::feed_touch(1, engine::TouchPhase::ended, centre(DriveAction::throttle));
  step();
  EXPECT_EQ(Input::get_action(Action::throttle), 0.0f);
  EXPECT_EQ(Input::get_action(Action::steer), 1.0f);
  // A finger between the buttons holds nothing.
  Input::feed_touch(2, engine::TouchPhase::moved,
                    centre(DriveAction::steer_right) + glm::vec2(kButtonSize, 0.0f));
  // In layout units the right steering button covers 600 to 700 and the next one starts at 800, so
  // 650 + 100 = 750 falls in the gap.
  step();
  EXPECT_EQ(Input::get_action(Action::steer), 0.0f);
}

TEST_F(OnScreenControls, HidingTheControlsLetsGoOfEverything) {
  press(*buttons[DriveAction::throttle]);
  press(*buttons[DriveAction::steer_right]);
  canvas->set_active(false);
  // Checked without a step: hiding the canvas has to release the actions at once and not in the
  // next frame.
  EXPECT_EQ(Input::get_action(Action::throttle), 0.0f);
  EXPECT_EQ(Input::get_action(Action::steer), 0.0f);
  canvas->set_active(true);
  EXPECT_EQ(Input::get_action(Action::throttle), 0.0f);  // shown again, nothing is pressed
}

TEST_F(OnScreenControls, AButtonThatCannotBeUsedHoldsNothing) {
  buttons[DriveAction::brake]->interactable = false;
  press(*buttons[DriveAction::brake]);
  EXPECT_EQ(Input::get_action(Action::brake), 0.0f);
  // The finger is tried as well as the direct call, because it reaches the button by another route
  // that must respect interactable too.
  Input::feed_touch(1, engine::TouchPhase::began, centre(DriveAction::brake));
  step();
  EXPECT_EQ(Input::get_action(Action::brake), 0.0f);
}

TEST_F(OnScreenControls, APressRestartsTheClickSoundOnceOutsideParkingMode) {
  // Any mode number would not do here: mode 3, used in the next test, silences the clicks.
  select_mode(1);
  press(*buttons[DriveAction::horn]);
  EXPECT_EQ(sound->plays, 1);
  Input::feed_touch(1, engine::TouchPhase::began, centre(DriveAction::horn));
  step();  // a finger joining the held press is the same press
  EXPECT_EQ(sound->plays, 1);
  // The button is held twice, by the direct press and by the finger, so both are ended before
  // another button is pressed.
  release(*buttons[DriveAction::horn]);
  Input::feed_touch(1, engine::TouchPhase::ended, centre(DriveAction::horn));
  step();
  press(*buttons[DriveAction::brake]);
  // The click object was left switched on by the first press, so a second count requires it to be
  // switched off and on again.
  EXPECT_EQ(sound->plays, 2);
  EXPECT_TRUE(click->active_self());
}

TEST_F(OnScreenControls, ParkingModePlaysNoClicks) {
  select_mode(3);
  press(*buttons[DriveAction::throttle]);
  // Only the sound depends on the mode; the press itself must still drive the action.
  EXPECT_EQ(Input::get_action(Action::throttle), 1.0f);
  EXPECT_EQ(sound->plays, 0);
  EXPECT_FALSE(click->active_self());
}

}  // namespace

namespace {

// One row for each value of the setting. The three flags are read in order within a single test,
// so each device takes over from the one before.
struct ShowCase {
  const char* setting;
  // Shown after a key press, then after a finger, then after the pad.
  bool shown_after_key, shown_after_touch, shown_after_pad;
};

class ShowingTheControls : public OnScreenControls, public ::testing::WithParamInterface<ShowCase> {
 protected:
  bool throttle_shown() const {
    // active_self is the button object's own flag, so this sees the button being hidden
    // individually while the canvas stays on.
    return buttons.at(DriveAction::throttle)->game_object()->active_self();
  }
};

TEST_P(ShowingTheControls, FollowTheSettingAndTheDeviceInHand) {
  const ShowCase c = GetParam();
  engine::settings().set_text("touch_controls", c.setting);
  GameObject& pause = Engine::get().scene().create_object("pause", canvas);
  // Its action is left at the default, which marks it as not a driving button; it must stay
  // visible even when the setting is "never".
  pause.add_component<DriveButton>();  // a dashboard button drives nothing
  Input::feed_key(engine::Key::w, true);
  step();
  EXPECT_EQ(throttle_shown(), c.shown_after_key) << c.setting;
  Input::feed_touch(1, engine::TouchPhase::began, {5.0f, 5.0f});
  step();
  EXPECT_EQ(throttle_shown(), c.shown_after_touch) << c.setting;
  // The source argument makes this count as the pad, which under "auto" hides the buttons that the
  // finger had just brought up.
  Input::set_action(Action::throttle, 1.0f, engine::InputSource::gamepad);
  step();
  EXPECT_EQ(throttle_shown(), c.shown_after_pad) << c.setting;
  EXPECT_TRUE(pause.active_self());
}

INSTANTIATE_TEST_SUITE_P(Settings, ShowingTheControls,
                         ::testing::Values(ShowCase{"auto", false, true, false},
                                           ShowCase{"always", true, true, true},
                                           ShowCase{"never", false, false, false}),
                         [](const auto& info) { return std::string(info.param.setting); });

TEST_F(OnScreenControls, HiddenDrivingButtonsLetGoOfWhatTheyHeld) {
  press(*buttons[DriveAction::throttle]);
  ASSERT_EQ(Input::get_action(Action::throttle), 1.0f);
  engine::settings().set_text("touch_controls", "never");
  // The new setting is acted on during a frame. Hiding the button must also clear its action, as
  // no release will arrive for a button that can no longer be touched.
  step();
  EXPECT_EQ(Input::get_action(Action::throttle), 0.0f);
}

}  // namespace
