/*
 * Checks the map from keys and pad buttons to controls: its defaults, rebinding, and saving
 * through Settings. A key or button belongs to at most one control. bind_key() and bind_pad()
 * therefore return the control that already holds it and change nothing, or return nullopt when
 * the binding was made. Loading settles the same clashes in favour of the saved entry.
 */
#include "engine/input/bindings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/store/settings.h"

namespace engine {
namespace {

TEST(Bindings, DefaultsAreTheKeysTheReadmeNames) {
  Bindings b;
  EXPECT_EQ(b.control_of(Key::w), Control::accelerate);
  EXPECT_EQ(b.control_of(Key::space), Control::brake);
  EXPECT_EQ(b.control_of(Key::a), Control::steer_left);
  EXPECT_EQ(b.control_of(Key::escape), Control::pause);
  EXPECT_EQ(b.control_of(PadButton::y), Control::horn);
  // An unbound key gives an empty optional.
  EXPECT_FALSE(b.control_of(Key::q));
}

TEST(Bindings, RebindingReplacesTheControlsKeysAndRefusesAClash) {
  Bindings b;
  EXPECT_EQ(b.bind_key(Control::horn, Key::c), Control::camera);  // C is the camera's
  EXPECT_EQ(b.keys(Control::horn), std::vector<Key>{Key::h});
  EXPECT_EQ(b.bind_key(Control::horn, Key::q), std::nullopt);
  EXPECT_EQ(b.keys(Control::horn), std::vector<Key>{Key::q});
  // Binding replaces the control's keys and does not add to them, so H is free again.
  EXPECT_FALSE(b.control_of(Key::h));
  EXPECT_EQ(b.bind_key(Control::horn, Key::q), std::nullopt);  // its own key again is fine
  EXPECT_EQ(b.bind_pad(Control::camera, PadButton::y), Control::horn);
  EXPECT_EQ(b.bind_pad(Control::camera, PadButton::b), std::nullopt);
  EXPECT_EQ(b.control_of(PadButton::b), Control::camera);
}

class SavedBindings : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "bindings-XXXXXX";
    // mkdtemp replaces the X's in place, so the string then holds the real directory name. A fatal
    // failure here makes the test body be skipped.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    settings_.open(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  Settings settings_;
};

TEST_F(SavedBindings, SurviveARestart) {
  Bindings b;
  ASSERT_EQ(b.bind_key(Control::accelerate, Key::i), std::nullopt);
  ASSERT_EQ(b.bind_pad(Control::pause, PadButton::back), std::nullopt);
  b.save(settings_);
  // A second Settings object on the same directory has to read what was stored there. The first
  // one is still open, so save() must have written it out by itself.
  Settings reopened;
  reopened.open(dir_);
  Bindings loaded;
  loaded.load(reopened);
  EXPECT_EQ(loaded.keys(Control::accelerate), std::vector<Key>{Key::i});
  EXPECT_EQ(loaded.pad(Control::pause), PadButton::back);
  // A control that was not rebound keeps all its default keys.
  EXPECT_EQ(loaded.keys(Control::brake), (std::vector<Key>{Key::down, Key::s, Key::space}));
}

TEST_F(SavedBindings, ASavedKeyWinsOverADefaultAndBadEntriesAreIgnored) {
  settings_.set_text("key.horn", "c");          // the camera's default key
  settings_.set_text("key.camera", "no such");  // not a key: the default stays
  settings_.set_text("key.accelerate", "s");    // the brake's default
  settings_.set_text("pad.camera", "y");        // the horn's default button
  Bindings b;
  b.load(settings_);
  EXPECT_EQ(b.control_of(Key::c), Control::horn);
  // The camera's own entry is unreadable, which would leave it the default C, but the horn's saved
  // entry has taken that key, so nothing remains.
  EXPECT_TRUE(b.keys(Control::camera).empty());
  EXPECT_EQ(b.control_of(Key::s), Control::accelerate);
  // Only the contested S is taken from the brake; its other two defaults stay.
  EXPECT_EQ(b.keys(Control::brake), (std::vector<Key>{Key::down, Key::space}));
  EXPECT_EQ(b.control_of(PadButton::y), Control::camera);
  // A control has a single pad button, so losing it leaves an empty optional.
  EXPECT_FALSE(b.pad(Control::horn));
}

}  // namespace
}  // namespace engine
