// The shipped settings screen, pressed as a player would: each button turns
// its setting, a change is saved at once and outlives the run, and the
// binding buttons rebind a control to the next key or pad button, refusing
// one that another control already has.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/input/bindings.h"
#include "engine/input/input.h"
#include "engine/scene/scene_loader.h"
#include "engine/store/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace fs = std::filesystem;

namespace {

// Each test gets the default bindings, a reset engine and a settings store in a directory of its
// own, so nothing saved or rebound in one test reaches the next. Tests reach the panel's parts by
// object name and check a change on the label, in the live settings or in a second store opened on
// the same directory.
class OptionsPanelTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "options-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // mkdtemp writes the real name over the six X's in the buffer it is given, so the path is only
    // worth keeping after that call.
    dir_ = pattern;
    engine::Engine::reset();
    engine::settings().open(dir_);
    engine::bindings().reset_defaults();
  }
  void TearDown() override {
    engine::Engine::reset();
    engine::settings().reset();
    engine::bindings().reset_defaults();
    fs::remove_all(dir_);
  }

  // The panel as the pause panel opens it.
  void open_panel() {
    // Call this after storing any setting that the screen should show from the start, and before
    // part, press or label, which all go through panel_.
    engine::Scene& scene = engine::Engine::get().scene();
    engine::GameObject& canvas = scene.create_object("Canvas");
    canvas.add_component<engine::Canvas>();
    panel_ = &engine::instantiate_prefab(scene, "prefabs/ui/options_panel.json", &canvas);
    panel_->set_active(true);
  }
  // Takes a path below the panel, with slashes between levels. A wrong name throws with that name
  // in the message, so the test fails there and not on a null pointer.
  engine::GameObject& part(const std::string& name) {
    engine::Transform* t = panel_->transform().find(name);
    if (!t) throw std::runtime_error("no " + name + " on the settings screen");
    return t->game_object();
  }
  void press(const std::string& name) {
    // A click hands back the failures of its handlers. The first one is read only when the
    // assertion fails, so an empty list is never asked for its front.
    const auto failures = part(name).get_component<engine::Button>()->click();
    ASSERT_TRUE(failures.empty()) << failures.front();
  }
  // A button's text sits in a child named after it: "vsync" is read from "vsync/vsync_label".
  std::string label(const std::string& name) {
    return part(name + "/" + name + "_label").get_component<engine::Text>()->text;
  }
  void frames(int n) { engine::Engine::get().frames(n, 1.0 / 60.0); }
  // The settings as the next run reads them.
  static engine::Settings reopened(const fs::path& dir) {
    // A new store has only what is on disk, so a change that stayed in the live store's memory
    // does not show here.
    engine::Settings next;
    next.open(dir);
    return next;
  }

  fs::path dir_;
  // Owned by the scene, so it is good only until the engine is reset.
  engine::GameObject* panel_ = nullptr;
};

TEST_F(OptionsPanelTest, EachSwitchTurnsItsSettingAndTheNextRunKeepsIt) {
  struct Case {
    const char* button;
    bool before;
    const char* before_label;
    const char* after_label;
  } cases[] = {
      {"fullscreen", false, "Window", "Full screen"},
      {"vsync", true, "On", "Off"},
      {"show_fps", false, "Hidden", "Shown"},
      {"promotions", true, "On", "Off"},
  };
  open_panel();
  for (const Case& c : cases) {
    EXPECT_EQ(label(c.button), c.before_label) << c.button;
    press(c.button);
    EXPECT_EQ(label(c.button), c.after_label) << c.button;
    // The old value is passed as the fallback, so a setting that was never written fails too: with
    // vsync missing, the read gives true where false is expected.
    EXPECT_EQ(reopened(dir_).get_bool(c.button, c.before), !c.before) << c.button;
  }
}

// The touch control choices run auto, always, never and back to auto, so the third press returns
// to the start.
TEST_F(OptionsPanelTest, ChoicesStepRoundTheirValues) {
  open_panel();
  EXPECT_EQ(label("touch_controls"), "After a touch");
  press("touch_controls");
  EXPECT_EQ(label("touch_controls"), "Always");
  press("touch_controls");
  EXPECT_EQ(reopened(dir_).get_text("touch_controls", ""), "never");
  press("touch_controls");
  EXPECT_EQ(engine::settings().get_text("touch_controls", ""), "auto") << "round to the first";

  engine::settings().set_text("resolution", "333x222");  // edited by hand
  // The store was changed while the screen was up. Switching the row off and on enables it afresh
  // before its label is checked.
  part("resolution").set_active(false);
  part("resolution").set_active(true);
  EXPECT_EQ(label("resolution"), "1280x720") << "an unknown size reads as the first";
  // The unknown size counts as the first choice, so one press lands on the second.
  press("resolution");
  EXPECT_EQ(engine::settings().get_text("resolution", ""), "1600x900");
}

TEST_F(OptionsPanelTest, TheCameraDistanceSliderStartsAtTheSavedValueAndSavesMoves) {
  engine::settings().set_number("camera_distance", 1.4);
  open_panel();
  auto* slider = part("camera_distance").get_component<engine::Slider>();
  EXPECT_FLOAT_EQ(slider->value(), 1.4f);
  EXPECT_EQ(part("camera_distance/camera_distance_value").get_component<engine::Text>()->text,
            "1.4x");
  slider->set_value(0.8f);
  frames(1);
  // The slider holds a float and the store a double. 0.8f is about 0.00000001 away from 0.8, hence
  // a tolerance and not an exact match.
  EXPECT_NEAR(reopened(dir_).get_number("camera_distance", 0.0), 0.8, 1e-6);
  slider->set_value(5.0f);
  frames(1);
  EXPECT_NEAR(engine::settings().get_number("camera_distance", 0.0), 1.6, 1e-6) << "kept in range";
}

TEST_F(OptionsPanelTest, ABindingButtonTakesTheNextKeyAndRefusesOneInUse) {
  open_panel();
  EXPECT_EQ(label("key_horn"), "h");
  press("key_horn");
  EXPECT_EQ(label("key_horn"), "Press a key");
  // Fed input is taken up by the next frame, so each feed is followed by a frame before anything
  // is checked.
  engine::Input::feed_key(engine::Key::j, true);
  frames(1);
  EXPECT_EQ(label("key_horn"), "j");
  EXPECT_EQ(engine::bindings().control_of(engine::Key::j), engine::Control::horn);
  // The new key replaces the old one, so h no longer drives any control.
  EXPECT_FALSE(engine::bindings().control_of(engine::Key::h));
  EXPECT_EQ(reopened(dir_).get_text("key.horn", ""), "j");

  // j is let go first so that feeding it again counts as a new press for the brake's wait.
  engine::Input::feed_key(engine::Key::j, false);
  press("key_brake");
  engine::Input::feed_key(engine::Key::j, true);
  frames(1);
  EXPECT_EQ(part("bind_status").get_component<engine::Text>()->text, "j is already horn");
  EXPECT_EQ(label("key_brake"), "down / s / space") << "the brake keeps its keys";
  // A refusal must leave both sides alone: the brake keeps its three keys and the horn keeps j.
  EXPECT_EQ(engine::bindings().control_of(engine::Key::j), engine::Control::horn);
}

TEST_F(OptionsPanelTest, EscapeGivesUpTheWaitAndPadButtonsBindLikeKeys) {
  open_panel();
  press("key_camera");
  // Escape also closes this screen, as the last test shows. During a wait it must do only the one
  // thing: end the wait with the old key still bound.
  engine::Input::feed_key(engine::Key::escape, true);
  frames(1);
  EXPECT_EQ(label("key_camera"), "c");
  EXPECT_EQ(engine::bindings().control_of(engine::Key::c), engine::Control::camera);
  EXPECT_TRUE(panel_->active_self()) << "the Escape that gave up the wait leaves the screen open";
  engine::Input::feed_key(engine::Key::escape, false);

  // A dash stands for a control with no pad button, which is how the brake starts.
  EXPECT_EQ(label("pad_brake"), "-");
  press("pad_brake");
  EXPECT_EQ(label("pad_brake"), "Press a button");
  engine::Input::feed_pad_button(engine::PadButton::b, true);
  frames(1);
  EXPECT_EQ(label("pad_brake"), "b");
  EXPECT_EQ(reopened(dir_).get_text("pad.brake", ""), "b");
}

TEST_F(OptionsPanelTest, TheEnterThatStartsTheWaitIsNotTaken) {
  open_panel();
  frames(1);
  engine::UiSystem::get().set_focus(part("key_horn").get_component<engine::Button>());
  engine::Input::feed_key(engine::Key::tab, true);  // the focus shows
  engine::Input::feed_key(engine::Key::tab, false);
  frames(1);
  // Tab can move the focus, so it is put back on the horn button before Enter is pressed.
  engine::UiSystem::get().set_focus(part("key_horn").get_component<engine::Button>());
  engine::Input::feed_key(engine::Key::enter, true);
  frames(1);
  // Enter pressed the button and was down in the same frame. The label still asking for a key
  // shows that this press was not taken as the answer.
  EXPECT_EQ(label("key_horn"), "Press a key");
  engine::Input::feed_key(engine::Key::enter, false);
  engine::Input::feed_key(engine::Key::j, true);
  frames(1);
  EXPECT_EQ(label("key_horn"), "j");
}

TEST_F(OptionsPanelTest, BackOrEscapeClosesTheScreen) {
  open_panel();
  press("OptionsBack");
  EXPECT_FALSE(panel_->active_self());
  // Closing only deactivates the panel, so the same object can be shown again for the Escape half
  // of the test.
  panel_->set_active(true);
  engine::Input::feed_key(engine::Key::escape, true);
  frames(1);
  EXPECT_FALSE(panel_->active_self());
}

}  // namespace
