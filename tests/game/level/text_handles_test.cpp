/*
 * Shows win and fail panels and checks the coins, unlocks, level numbers and label texts that
 * result. Showing is what sets the work off, so a test first picks mode and level, fills the store
 * and adds a timer if needed, then activates the panel. Outcomes land in the labels, in the stored
 * preferences and in static level state. Tests that loop over cases call SetUp again for each one,
 * because those shared values would otherwise carry over.
 */
#include "game/level/text_handles.h"

#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "tests/game/level/level_fixture.h"
#include "tests/game/log_watch.h"

namespace {

class TextHandlesTest : public LevelTest {
 protected:
  struct Panel {
    engine::GameObject* object;
    text_handles* handles;
    engine::Text *coins, *time, *reward, *level_number;
  };

  // A result panel with its four labels, left hidden.
  Panel add_panel(const std::string& name, bool win) {
    // Stays inactive while the labels and win_panel are set, since activation reads them straight
    // away.
    engine::GameObject& object = inactive(name);
    auto label = [&](const char* n) {
      return &scene().create_object(n, &object).add_component<engine::Text>();
    };
    Panel p{&object, nullptr, label("Coins"), label("Time"), label("Reward"), label("Level")};
    p.handles = &object.add_component<text_handles>();
    p.handles->coins.reset(p.coins);
    p.handles->time.reset(p.time);
    p.handles->reward.reset(p.reward);
    p.handles->level_number.reset(p.level_number);
    p.handles->win_panel = win;
    return p;
  }

  // A running countdown whose label reads `shown`.
  TimeController& add_timer(const std::string& shown) {
    // Inactive until the label is wired, so the timer starts with timeTM already set.
    engine::GameObject& object = inactive("Timer");
    auto& label = object.add_component<engine::Text>();
    label.text = shown;
    auto& timer = object.add_component<TimeController>();
    timer.timeTM.reset(&label);
    object.set_active(true);
    return timer;
  }

  static int pref(const std::string& key) { return engine::store().get_int(key); }
};

// Level index 0 pays (0 + 1) * 200 = 200 coins and is shown as level 1. The win also raises that
// mode's unlock value from 0 to 1 and moves its current level to 1.
TEST_F(TextHandlesTest, WinningTheFirstLevelOfEachModeCreditsAndUnlocks) {
  for (int mode = 0; mode < 5; ++mode) {
    // GoogleTest has already run this once before the body. Running it per mode brings coins back
    // to 0, without which the second pass would read 400.
    SetUp();
    select(mode, 0);
    Panel win = add_panel("WinPanel", true);
    LogWatch log;
    win.object->set_active(true);
    SCOPED_TRACE("mode " + std::to_string(mode));
    EXPECT_EQ(pref(game::kCoinsKey), 200);
    EXPECT_EQ(win.reward->text, " 200");
    EXPECT_EQ(win.coins->text, " 200");
    EXPECT_EQ(win.level_number->text, " 1");
    EXPECT_EQ(win.handles->factor_, 1);
    EXPECT_EQ(pref(game::unlock_key(mode)), 1);
    EXPECT_EQ(*level_manager::current_level_of(mode), 1);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"new level unlocked"});
    // The unlock must land under the played mode's key and leave the other four at 0.
    for (int other = 0; other < 5; ++other) {
      if (other == mode) continue;
      EXPECT_EQ(pref(game::unlock_key(other)), 0) << "mode " << other;
    }
  }
}

TEST_F(TextHandlesTest, UnlockRuleBelowAtAndAboveTheUnlockValue) {
  // Level is a zero-based index. A level below the unlock value changes nothing, while one at or
  // above it adds exactly one.
  struct Case {
    int level, unlocked;
    int unlocked_after, old_level_after;
    const char* line;
  };
  const std::vector<Case> cases = {
      {2, 5, 5, -1, "no need to unlock next level"},
      {5, 5, 6, 5, "new level unlocked"},
      {7, 5, 6, 7, "new level unlocked"},   // grows by one, never jumps to the level
      {9, 9, 10, 9, "new level unlocked"},  // the last city level: one past the last index
  };
  for (const auto& c : cases) {
    SetUp();
    // A static that outlives the panel. With -1 set here, reading -1 afterwards means the win did
    // not write it.
    text_handles::old_level = -1;
    select(1, c.level);
    engine::store().set_int(game::unlock_key(1), c.unlocked);
    engine::store().set_int(game::kCoinsKey, 1000);
    Panel win = add_panel("WinPanel", true);
    LogWatch log;
    win.object->set_active(true);
    SCOPED_TRACE("level " + std::to_string(c.level));
    EXPECT_EQ(pref(game::unlock_key(1)), c.unlocked_after);
    EXPECT_EQ(text_handles::old_level, c.old_level_after);
    EXPECT_EQ(level_manager::current_level_snow, c.level + 1) << "moves on either way";
    // The reward goes by the level played, whether or not anything unlocks: level 7 gives 1000 + 8
    // * 200 = 2600.
    EXPECT_EQ(pref(game::kCoinsKey), 1000 + (c.level + 1) * 200);
    EXPECT_EQ(win.reward->text, " " + std::to_string((c.level + 1) * 200));
    EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
  }
}

// Level index 3 pays 4 * 200 = 800 on failure too, and a second showing brings the total to 1600.
TEST_F(TextHandlesTest, TheFailPanelCreditsButNeitherUnlocksNorMovesOn) {
  select(2, 3);
  Panel fail = add_panel("FailPanel", false);
  LogWatch log;
  fail.object->set_active(true);
  EXPECT_EQ(pref(game::kCoinsKey), 800);
  EXPECT_EQ(fail.level_number->text, " 4");
  EXPECT_EQ(pref(game::unlock_key(2)), 0);
  EXPECT_EQ(level_manager::current_level_desert, 3);
  EXPECT_TRUE(log.lines().empty());
  fail.object->set_active(false);
  fail.object->set_active(true);
  EXPECT_EQ(pref(game::kCoinsKey), 1600) << "each showing credits again";
}

TEST_F(TextHandlesTest, TimeLabelIsFreeInParkingAndStuntElseTheCountdown) {
  struct Case {
    int mode;
    const char* time;
  };
  for (const auto& c :
       std::vector<Case>{{0, " 01:25"}, {1, " 01:25"}, {2, " 01:25"}, {3, "FREE"}, {4, "FREE"}}) {
    SetUp();
    select(c.mode, 0);
    // Must exist before the panel is shown, as the label text is taken at that moment. Timed modes
    // put a space before it.
    add_timer("01:25");
    Panel fail = add_panel("FailPanel", false);
    fail.object->set_active(true);
    EXPECT_EQ(fail.time->text, c.time) << "mode " << c.mode;
  }
}

TEST_F(TextHandlesTest, WithoutALiveTimerTheTimeLabelKeepsItsText) {
  select(0, 0);
  TimeController& timer = add_timer("00:42");
  engine::destroy(timer.game_object());
  // Lets the destruction take effect, leaving a registered timer that is no longer alive.
  frames(1);
  ASSERT_TRUE(TimeController::instance) << "the registration stays";
  Panel fail = add_panel("FailPanel", false);
  // A text the panel would not write itself, so an untouched label can be told from a cleared or
  // refilled one.
  fail.time->text = "--:--";
  fail.object->set_active(true);
  EXPECT_EQ(fail.time->text, "--:--");
}

// The panel pays first: 50 + 3 * 200 = 650, which the label shows. The controller then adds its
// 200, so the store ends at 850 while the label stays at 650.
TEST_F(TextHandlesTest, TheCoinLabelShowsTheBalanceBeforeTheControllersTwoHundred) {
  select(0, 2);
  engine::store().set_int(game::kCoinsKey, 50);
  Panel win = add_panel("WinPanel", true);
  Game_Manager& gm = add_controller();
  gm.success_panel.reset(win.object);
  gm.level_completed();
  EXPECT_EQ(win.coins->text, " 650");
  EXPECT_EQ(pref(game::kCoinsKey), 850);
  EXPECT_EQ(level_manager::current_level, 3);
}

}  // namespace
