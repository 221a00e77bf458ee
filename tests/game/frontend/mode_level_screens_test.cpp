// The mode screen's locks, the level screen's open, done and current marks,
// the level choice, the list's opening swing and the scroll bar preset.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "game/frontend/ScrollChecker.h"
#include "game/frontend/moveScroll.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace {

using engine::GameObject;
using frontend_test::FrontendTest;

class ModeScreen : public FrontendTest {
 protected:
  // The mode screen with its four lock marks, shown once.
  std::vector<GameObject*> show_screen() {
    // Stays inactive while the lock list is filled, because the locks are checked against the
    // store when the screen is activated.
    GameObject& screen = inactive("ModeScreen");
    auto& modes = screen.add_component<mode_selection>();
    std::vector<GameObject*> locks;
    for (int i = 0; i < 4; ++i) {
      locks.push_back(&child("Lock" + std::to_string(i), screen));
      modes.locks.emplace_back(locks.back());
    }
    screen.set_active(true);
    return locks;
  }
};

TEST_F(ModeScreen, EachLockGoesOnlyOnceItsModeIsPastItsThreshold) {
  struct Case {
    int mode, value, lock;
    bool shown;
  };
  // Each threshold is tested on both sides: modes 0 to 2 need 9 to remove their lock, mode 3 needs
  // 14. Lock i depends on mode i alone, so the other three locks must still be up in every case.
  const Case cases[] = {{0, 8, 0, true}, {0, 9, 0, false}, {1, 8, 1, true},  {1, 9, 1, false},
                        {2, 8, 2, true}, {2, 9, 2, false}, {3, 13, 3, true}, {3, 14, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.value);
    // Clears what the previous case stored. Otherwise the 9 written for mode 0 would still remove
    // lock 0 while mode 1 is being tested.
    reset_state();
    engine::Engine::reset();
    engine::store().set_int(game::unlock_key(c.mode), c.value);
    const auto locks = show_screen();
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(locks[static_cast<size_t>(i)]->active_self(), i == c.lock ? c.shown : true)
          << "lock " << i;
  }
}

TEST_F(ModeScreen, StuntProgressOpensNoLockAndAModeButtonSetsTheModeAlone) {
  // Mode 4 is the last one and has no lock behind it, so even a value far above every threshold
  // must leave all four up.
  engine::store().set_int(game::unlock_key(4), 99);
  const auto locks = show_screen();
  for (GameObject* lock : locks) EXPECT_TRUE(lock->active_self());
  ASSERT_TRUE(mode_selection::instance);
  mode_selection::instance->mode_index(3);  // a mode button: no lock consulted
  EXPECT_EQ(mode_selection::selected_mode(), 3);
  for (GameObject* lock : locks) EXPECT_TRUE(lock->active_self());
}

// A QA script picks the mode on the menu's mode screen before that screen ever shows.
TEST_F(ModeScreen, AModePickedOnAScreenNotYetShownIsTheSelectedMode) {
  GameObject& screen = inactive("ModeScreen");
  auto& modes = screen.add_component<mode_selection>();
  // Called on the component itself, not through the instance, while its object has never been
  // active. The choice must not depend on the screen having been shown.
  modes.mode_index(4);
  EXPECT_EQ(mode_selection::selected_mode(), 4);
}

// Builds the level screen by hand with equally long lists for the five modes, and keeps pointers
// to each button's parts so that the tests can compare them with the store's unlock value.
class LevelScreen : public FrontendTest {
 protected:
  struct LevelButton {
    GameObject* root;
    engine::Button* button;
    GameObject* done;
    GameObject* lock;
    GameObject* current;
  };

  // A level screen with `count` buttons per mode in the locked look, not yet shown.
  void build(int count) {
    // Tests that reset the engine call build() more than once. The rows hold raw pointers into the
    // earlier scene, so they have to be emptied before new buttons are added.
    for (auto& row : buttons) row.clear();
    // Created active, unlike the level screen, because show() uses mode_selection::instance
    // without running a frame first.
    GameObject& modes = scene().create_object("ModeScreen");
    modes.add_component<mode_selection>();
    screen = &inactive("LevelScreen");
    manager = &screen->add_component<level_manager>();
    loading = &inactive("Loading");
    manager->loading.reset(loading);
    std::vector<level_manager::ObjectRef>* arrays[] = {
        &manager->levels, &manager->levels_snow, &manager->levels_desert, &manager->levels_parking,
        &manager->levels_stunt};
    for (int mode = 0; mode < 5; ++mode) {
      GameObject& list = inactive("List" + std::to_string(mode), screen);
      manager->level_to_active.emplace_back(&list);
      auto& row = buttons[mode];
      for (int i = 0; i < count; ++i) {
        GameObject& b = child("Level" + std::to_string(i), list);
        auto& button = b.add_component<engine::Button>();
        button.interactable = false;
        // The creation order matters: level_manager finds the marks by child index, so Done, Lock,
        // Label and Current must stay children 0 to 3. The label is not checked but keeps Current
        // in its place.
        GameObject& done = child("Done", b);
        GameObject& lock = child("Lock", b);
        child("Label", b);
        GameObject& current = child("Current", b);
        done.set_active(false);
        current.set_active(false);
        row.push_back({&b, &button, &done, &lock, &current});
        arrays[mode]->emplace_back(&b);
      }
    }
  }

  void show(int mode) {
    mode_selection::instance->mode_index(mode);
    // Marks are refreshed on activation only. Turning the screen off first makes a second show()
    // count as a new activation.
    screen->set_active(false);
    screen->set_active(true);
  }

  // Open, done and current as the player sees each button of a mode.
  void expect_marks(int mode, int open_to, int done_below, int current) {
    const auto& row = buttons[mode];
    for (int i = 0; i < static_cast<int>(row.size()); ++i) {
      SCOPED_TRACE(testing::Message() << "button " << i);
      // open_to is the last open index, done_below is one past the last done index, and a current
      // of -1 matches no button. With 3, 3, 3 on ten buttons, 0 to 3 are open, 0 to 2 done, 3 is
      // next and 4 to 9 stay locked.
      EXPECT_EQ(row[static_cast<size_t>(i)].button->interactable, i <= open_to);
      EXPECT_EQ(row[static_cast<size_t>(i)].lock->active_self(), i > open_to);
      EXPECT_EQ(row[static_cast<size_t>(i)].done->active_self(), i < done_below);
      EXPECT_EQ(row[static_cast<size_t>(i)].current->active_self(), i == current);
    }
  }

  GameObject* screen = nullptr;
  GameObject* loading = nullptr;
  level_manager* manager = nullptr;
  std::vector<LevelButton> buttons[5];
};

TEST_F(LevelScreen, AFreshStoreOpensOnlyTheFirstLevelOfEveryMode) {
  build(10);
  for (int mode = 0; mode < 5; ++mode) {
    SCOPED_TRACE(mode);
    show(mode);
    EXPECT_TRUE(manager->level_to_active[static_cast<size_t>(mode)]->active_self());
    expect_marks(mode, 0, 0, 0);
  }
}

TEST_F(LevelScreen, UnlockValueThreeOpensFourLevelsWithThreeDoneAndTheFourthNext) {
  build(10);
  engine::store().set_int(game::unlock_key(2), 3);
  show(2);
  EXPECT_EQ(manager->level_number, 3);
  expect_marks(2, 3, 3, 3);
}

// Once the last level of a mode is won the unlock value is one past the last
// button: every level shows open and done, and none is marked next.
TEST_F(LevelScreen, EveryLevelWonShowsAllOpenAndDoneWithNoCurrentMark) {
  // With 15 buttons the last index is 14, so 15 is the first value without a button of its own. 16
  // and 40 check that a larger stored value gives the same picture and does not reach past the
  // list.
  for (int value : {15, 16, 40}) {
    SCOPED_TRACE(value);
    engine::Engine::reset();
    reset_state();
    build(15);
    engine::store().set_int(game::unlock_key(3), value);
    show(3);
    expect_marks(3, 14, 15, -1);
  }
}

TEST_F(LevelScreen, AWinSinceTheLastVisitShowsOnTheNextActivation) {
  build(10);
  show(0);
  engine::store().set_int(game::unlock_key(0), 1);
  show(0);
  const auto& row = buttons[0];
  EXPECT_TRUE(row[1].button->interactable);
  EXPECT_FALSE(row[1].lock->active_self());
  EXPECT_TRUE(row[0].done->active_self());
  EXPECT_TRUE(row[1].current->active_self());
  // Marks are only ever added: the menu scene is loaded afresh after a level.
  EXPECT_TRUE(row[0].current->active_self());
  EXPECT_FALSE(row[2].button->interactable);
}

TEST_F(LevelScreen, ChoosingLevelFourInSnowSetsSnowCityAndTheReportedLevelOnly) {
  build(10);
  // A value other than zero, so that the test notices if the choice in snow resets another mode's
  // level as well as if it overwrites it.
  level_manager::current_level_desert = 7;
  show(1);
  manager->load_level(4);
  EXPECT_EQ(level_manager::current_level_snow, 4);
  EXPECT_EQ(level_manager::current_level, 4);
  EXPECT_EQ(text_handles::old_level, 4);
  EXPECT_EQ(level_manager::current_level_desert, 7);
  EXPECT_EQ(level_manager::current_level_parking, 0);
  EXPECT_EQ(level_manager::current_level_stunt, 0);
  EXPECT_TRUE(loading->active_self());
}

TEST_F(LevelScreen, AModeOutsideTheFiveChangesOnlyTheCityLevel) {
  build(10);
  show(0);
  // Picked after the screen was shown for mode 0, so only load_level() meets the unknown number.
  // It must still set current_level, but leave the reported level and the other four modes alone.
  mode_selection::instance->mode_index(7);
  manager->load_level(2);
  EXPECT_EQ(level_manager::current_level, 2);
  EXPECT_EQ(text_handles::old_level, 0);
  for (int mode = 1; mode < 5; ++mode) EXPECT_EQ(*level_manager::current_level_of(mode), 0);
}

// The content is 1600 px wider than its view, so a normalized position of 0.5 means 800 px
// scrolled. The list starts inactive, and the swing reads its stored level when it is activated.
class LevelList : public FrontendTest {
 protected:
  // A 400 px view over 2000 px of content, with the swing on the list.
  void build(float factor, int stored) {
    GameObject& canvas = scene().create_object("Canvas");
    canvas.add_component<engine::Canvas>();
    list = &inactive("List", &canvas);
    auto& list_rect = list->add_component<engine::RectTransform>();
    list_rect.anchor_min = {0, 0};
    list_rect.anchor_max = {1, 1};
    GameObject& view = child("View", *list);
    auto& rect = view.add_component<engine::RectTransform>();
    rect.size_delta = {400, 200};
    GameObject& content = child("Content", view);
    auto& content_rect = content.add_component<engine::RectTransform>();
    // Anchors and pivot sit on the left edge, so the content grows to the right of the view and
    // position 0 shows its beginning.
    content_rect.anchor_min = content_rect.anchor_max = content_rect.pivot = {0, 0.5f};
    content_rect.size_delta = {2000, 200};
    scroll = &view.add_component<engine::ScrollRect>();
    scroll->content.reset(&content);
    scroll->vertical = false;
    swing = &list->add_component<moveScroll>();
    swing->my_scrol.reset(scroll);
    swing->factor = factor;
    swing->playerpref = "levels_unlocked_parking";
    engine::store().set_int("levels_unlocked_parking", stored);
  }

  GameObject* list = nullptr;
  engine::ScrollRect* scroll = nullptr;
  moveScroll* swing = nullptr;
};

TEST_F(LevelList, TheTargetIsOneStepBeforeTheStoredLevelAndIsNotClamped) {
  struct Case {
    int level;
    float factor, target;
  };
  // The target is the stored level less one, times the factor: 1 gives 0, 6 at 0.1 gives 0.5, and
  // 0 at 0.25 gives -0.25, which is kept although it lies before the start of the list.
  for (const Case& c : {Case{1, 0.25f, 0.0f}, Case{0, 0.25f, -0.25f}, Case{6, 0.1f, 0.5f}}) {
    SCOPED_TRACE(c.level);
    engine::Engine::reset();
    build(c.factor, c.level);
    list->set_active(true);
    EXPECT_EQ(swing->level_index, c.level);
    swing->move_to_level();
    EXPECT_FLOAT_EQ(swing->value, c.target);
  }
}

TEST_F(LevelList, TheSwingGoesToTheFarEndThenBackToTheLevel) {
  build(0.1f, 6);
  list->set_active(true);
  // Still inside the first 0.2 s wait. The scroll out then runs from 0.2 to 1.2 s and the scroll
  // back from 1.4 to 2.4 s, so the later checks at 1.35 s and 3.35 s both find the list at rest.
  seconds(0.15);
  EXPECT_FLOAT_EQ(scroll->horizontal_normalized_position(), 0.0f);
  seconds(1.2);  // 0.2 s wait, then the 1 s scroll out
  EXPECT_NEAR(scroll->horizontal_normalized_position(), 1.0f, 1e-3f);
  seconds(2.0);  // 1.2 s wait from the start of the scroll out, then 1 s back
  EXPECT_NEAR(scroll->horizontal_normalized_position(), 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(swing->value, 0.5f);
}

TEST_F(FrontendTest, TheScrollBarPresetFollowsTheStoredLevelsValue) {
  struct Case {
    int stored;
    float expected;
  };
  // Values up to 5 put the bar at the start, while 6, 15 and 20 each give a different preset. 21
  // matches none, so the bar keeps what it had.
  for (const Case& c : {Case{0, 0.0f}, Case{3, 0.0f}, Case{5, 0.0f}, Case{6, 0.3266002f},
                        Case{15, 0.6669168f}, Case{20, 0.9964239f}, Case{21, 0.42f}}) {
    SCOPED_TRACE(c.stored);
    engine::Engine::reset();
    engine::store().set_int(game::kLevelsKey, c.stored);
    GameObject& bar_object = inactive("Bar");
    auto& bar = bar_object.add_component<engine::Scrollbar>();
    // Differs from every preset, so an untouched bar can be told apart from one that was set to
    // zero.
    bar.set_value(0.42f);
    bar_object.add_component<ScrollChecker>();
    bar_object.set_active(true);
    frames(1);
    EXPECT_FLOAT_EQ(bar.value(), c.expected);
    EXPECT_EQ(ScrollChecker::instance.get(), bar_object.get_component<ScrollChecker>());
  }
}

}  // namespace
