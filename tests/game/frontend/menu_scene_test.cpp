// The shipped menu scene against the shipped level list: one level button per
// level of each mode, every button in the locked look, and a mode whose every
// level is won shown all open and done with no level marked next; and the
// screens played with the keyboard and a gamepad alone.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/scene/content.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace {

using engine::GameObject;

constexpr int kMenuScene = 1;
// Indexed by mode number, in the same order as buttons_of() and the modes in modes.json. The names
// are also the prefixes of the scene's button names, as in SnowLevel1.
const char* const kModeNames[] = {"City", "Snow", "Desert", "Parking", "Stunt"};

// Loads the real menu scene afresh for each test and keeps its single level_manager. A failed
// assertion in SetUp makes GoogleTest skip the test body, so the tests can use manager without a
// null check.
class MenuScene : public frontend_test::FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    engine::SceneManager::get().load_build_list("build.json");
    ASSERT_TRUE(engine::SceneManager::get().load_scene(kMenuScene));
    auto screens = scene().find_components<level_manager>(true);
    ASSERT_EQ(screens.size(), 1u);
    manager = screens.front();
  }

  // Level counts of the gameplay scenes, in mode order.
  static std::vector<int> shipped_level_counts() {
    std::ifstream file(engine::content_dir() / "modes.json");
    // Kept as a copy, because the parsed document is a temporary that is gone at the end of this
    // statement.
    const nlohmann::json modes = nlohmann::json::parse(file)["modes"];
    std::vector<int> counts;
    for (const auto& mode : modes) counts.push_back(static_cast<int>(mode["levels"].size()));
    return counts;
  }

  std::vector<level_manager::ObjectRef>& buttons_of(int mode) {
    // The order of this table is the mode numbering, so a new mode needs its entry at the matching
    // position. The index is not checked; callers stay within 0 to 4.
    std::vector<level_manager::ObjectRef>* arrays[] = {
        &manager->levels, &manager->levels_snow, &manager->levels_desert, &manager->levels_parking,
        &manager->levels_stunt};
    return *arrays[mode];
  }

  static GameObject& child(GameObject& button, int index) {
    // The marks have no lookup by name, only a fixed child position. at() throws when a button has
    // too few children instead of reading past the end.
    return button.transform().children().at(static_cast<size_t>(index))->game_object();
  }

  // The mode screen picks the mode, then the level screen is shown afresh.
  void show_levels_of(int mode) {
    GameObject* modes = scene().find_any("ModeScreen");
    GameObject* levels = scene().find_any("LevelScreen");
    ASSERT_TRUE(modes && levels);
    modes->set_active(true);
    // The mode has to be picked before the level screen is activated, since the marks are worked
    // out from the selected mode at activation. A level screen that is still active must be hidden
    // first.
    mode_selection::instance->mode_index(mode);
    modes->set_active(false);
    levels->set_active(true);
  }

  level_manager* manager = nullptr;
};

TEST_F(MenuScene, EveryModeListsOneLockedButtonPerShippedLevel) {
  const std::vector<int> counts = shipped_level_counts();
  ASSERT_EQ(counts.size(), 5u);
  for (int mode = 0; mode < 5; ++mode) {
    SCOPED_TRACE(kModeNames[mode]);
    const auto& buttons = buttons_of(mode);
    // Stops the test on a mismatch, so a level added to modes.json without its button in the scene
    // is reported here once. Button names count from 1, so index 0 of the first mode is
    // CityLevel1.
    ASSERT_EQ(static_cast<int>(buttons.size()), counts[static_cast<size_t>(mode)]);
    for (size_t i = 0; i < buttons.size(); ++i) {
      SCOPED_TRACE(i);
      GameObject* button = buttons[i].get();
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->name, kModeNames[mode] + std::string("Level") + std::to_string(i + 1));
      ASSERT_GE(button->transform().child_count(), 4);
      ASSERT_NE(button->get_component<engine::Button>(), nullptr);
      EXPECT_FALSE(button->get_component<engine::Button>()->interactable);
      EXPECT_FALSE(child(*button, level_manager::kDoneMark).active_self());
      EXPECT_TRUE(child(*button, level_manager::kLockMark).active_self());
      EXPECT_FALSE(child(*button, level_manager::kCurrentMark).active_self());
    }
  }
}

TEST_F(MenuScene, AModeWithEveryLevelWonShowsThemAllOpenAndDoneAndNoneNext) {
  const std::vector<int> counts = shipped_level_counts();
  for (int mode = 0; mode < 5; ++mode) {
    SCOPED_TRACE(kModeNames[mode]);
    // Unlock values count won levels while buttons are indexed from 0. With 10 levels the value 10
    // lies past the last button, 9, so every button is below it and none can equal it as the next
    // one.
    engine::store().set_int(game::unlock_key(mode), counts[static_cast<size_t>(mode)]);
    show_levels_of(mode);
    EXPECT_EQ(manager->level_number, counts[static_cast<size_t>(mode)]);
    for (const auto& ref : buttons_of(mode)) {
      GameObject& button = *ref.get();
      SCOPED_TRACE(button.name);
      EXPECT_TRUE(button.get_component<engine::Button>()->interactable);
      EXPECT_TRUE(child(button, level_manager::kDoneMark).active_self());
      EXPECT_FALSE(child(button, level_manager::kLockMark).active_self());
      EXPECT_FALSE(child(button, level_manager::kCurrentMark).active_self());
    }
    // Hidden again so that the next mode's show_levels_of() really activates the screen and the
    // marks are worked out anew.
    scene().find_any("LevelScreen")->set_active(false);
  }
}

// Drives the menu through the engine's input feed and reads the result from the focused object's
// name and from which screens are visible. No test here calls a button's handler directly.
class MenuByKeys : public MenuScene {
 protected:
  static void tap(engine::Key key) {
    // Press and release get a frame each, so two taps of the same key in a row are seen as two
    // separate presses.
    engine::Input::feed_key(key, true);
    frames(1);
    engine::Input::feed_key(key, false);
    frames(1);
  }
  static void tap(engine::PadButton button) {
    engine::Input::feed_pad_button(button, true);
    frames(1);
    engine::Input::feed_pad_button(button, false);
    frames(1);
  }
  bool shown(const char* name) {
    GameObject* o = scene().find_any(name);
    // Looks at the whole parent chain, because an object can be active itself and still be
    // invisible under a hidden screen.
    return o && o->active_in_hierarchy();
  }
  std::string focus() {
    engine::Selectable* s = engine::UiSystem::get().focused();
    return s ? s->game_object()->name : "";
  }
};

TEST_F(MenuByKeys, EnterAndArrowsReachALevelAndEscapeLeadsBackToTheMainMenu) {
  engine::store().set_int(game::unlock_key(0), 9);  // snow open, desert still locked
  frames(1);
  tap(engine::Key::enter);  // the first key shows the focus
  EXPECT_EQ(focus(), "PlayButton");
  tap(engine::Key::enter);
  // Play goes through a loading screen first. The 4.1 seconds reach just past the four scaled
  // seconds that a timed panel waits.
  seconds(4.1);
  ASSERT_TRUE(shown("ModeScreen"));
  tap(engine::Key::right);
  EXPECT_EQ(focus(), "ModeCity");
  tap(engine::Key::right);
  EXPECT_EQ(focus(), "ModeSnow");
  tap(engine::Key::right);  // desert, parking and stunt lie under their locks
  EXPECT_EQ(focus(), "ModeSnow");
  tap(engine::Key::enter);
  EXPECT_TRUE(shown("SnowLevels"));
  EXPECT_EQ(mode_selection::selected_mode(), 1);
  tap(engine::Key::right);
  // The stored 9 belongs to the first mode only. Snow has no progress of its own, so just its
  // first level is open and the next press to the right has nowhere to go.
  EXPECT_EQ(focus(), "SnowLevel1");
  tap(engine::Key::right);  // level 2 is still locked
  EXPECT_EQ(focus(), "SnowLevel1");
  tap(engine::Key::tab);
  EXPECT_EQ(focus(), "LevelBack");
  tap(engine::Key::escape);
  EXPECT_TRUE(shown("ModeScreen"));
  EXPECT_FALSE(shown("LevelScreen"));
  tap(engine::Key::escape);
  EXPECT_TRUE(shown("MainMenu"));
}

TEST_F(MenuByKeys, AGamepadBrowsesBuysAndLeavesTheGarage) {
  engine::store().set_int(game::kCoinsKey, 2000);
  frames(1);
  tap(engine::PadButton::a);  // the first press shows the focus on Play
  tap(engine::PadButton::a);
  seconds(4.1);
  tap(engine::PadButton::a);  // each new screen: one press on its default button
  EXPECT_TRUE(shown("CityLevels"));
  tap(engine::PadButton::a);
  seconds(4.1);
  ASSERT_TRUE(shown("Garage"));
  // Arriving on a new screen leaves nothing focused, so the first direction press only places the
  // focus. It takes a second one to move on to BrowseRight.
  tap(engine::PadButton::dpad_right);  // the focus lands on Drive
  EXPECT_EQ(focus(), "SelectButton");
  tap(engine::PadButton::dpad_right);
  EXPECT_EQ(focus(), "BrowseRight");
  tap(engine::PadButton::a);
  EXPECT_EQ(Bus_selection::counter, 1);
  tap(engine::PadButton::dpad_down);
  EXPECT_EQ(focus(), "BuyButton");
  tap(engine::PadButton::a);
  // The counter starts at 0 but the store keys start at 1, so counter 1 is Vehicle2. Its price
  // follows from the balance: 2000 less 500 is 1500.
  EXPECT_EQ(engine::store().get_int("Vehicle2"), 1);
  EXPECT_EQ(engine::store().get_int(game::kCoinsKey), 500);
  tap(engine::PadButton::b);  // Back
  seconds(4.1);
  EXPECT_TRUE(shown("LevelScreen"));
  EXPECT_FALSE(shown("Garage"));
}

}  // namespace
