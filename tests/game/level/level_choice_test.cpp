// A gameplay scene reached through the menus holds the level and the bus the player chose and
// no others: the mode's other levels and the garage's other buses are neither read nor made (an
// empty object stands in for each), and Next loads the next level alone.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "game/core/progress_keys.h"
#include "game/frontend/Bus_selection.h"
#include "game/frontend/level_manager.h"
#include "game/frontend/level_start.h"
#include "game/level/Game_Manager.h"

namespace {

constexpr int kFirstGameplayScene = 2;

// The levels the scene holds, by their place in the mode's list.
std::vector<int> levels_made(const Game_Manager& gm) {
  std::vector<int> made;
  for (size_t i = 0; i < gm.levels.size(); ++i)
    if (gm.levels[i].get()) made.push_back(static_cast<int>(i));
  return made;
}

// The buses the scene holds, by their place in the garage.
std::vector<int> buses_made(const Game_Manager& gm) {
  std::vector<int> made;
  for (size_t i = 0; i < gm.My_Bus.size(); ++i)
    if (gm.My_Bus[i].get()) made.push_back(static_cast<int>(i));
  return made;
}

void start_game() {
  engine::Engine::reset();
  engine::SceneManager::get().load_build_list("build.json");
}

// Every level open, as after winning them all; closed again afterwards.
class LevelChoice : public ::testing::Test {
 protected:
  void SetUp() override { unlock_every_level(1000); }
  void TearDown() override { unlock_every_level(0); }
  static void unlock_every_level(int past) {
    for (int mode = 0; !game::unlock_key(mode).empty(); ++mode)
      engine::store().set_int(game::unlock_key(mode), past);
  }
};

TEST_F(LevelChoice, SceneHoldsOnlyTheChosenLevelWithTheBusAtItsStart) {
  struct Case {
    int mode, level;
  };
  for (const Case c : {Case{0, 0}, Case{0, 6}, Case{2, 3}, Case{3, 9}}) {
    start_game();
    ASSERT_TRUE(start_level(c.mode, c.level)) << c.mode << "/" << c.level;
    const auto& gm = Game_Manager::instance;
    ASSERT_TRUE(gm);
    EXPECT_EQ(Game_Manager::level_index, c.level);
    EXPECT_EQ(levels_made(*gm), std::vector<int>{c.level}) << c.mode << "/" << c.level;
    EXPECT_TRUE(gm->levels[static_cast<size_t>(c.level)]->active_in_hierarchy());
    engine::GameObject* levels = engine::Engine::get().scene().find("Levels");
    ASSERT_NE(levels, nullptr);
    int stand_ins = 0;
    for (const engine::Transform* level : levels->transform().children())
      stand_ins += level->child_count() == 0 && !level->game_object().active_self();
    EXPECT_EQ(stand_ins, static_cast<int>(gm->levels.size()) - 1)
        << "an empty, inactive object in each other level's place";
    engine::GameObject* start = gm->position[static_cast<size_t>(c.level)].get();
    ASSERT_NE(start, nullptr);
    engine::GameObject* bus = gm->driven_bus();
    ASSERT_NE(bus, nullptr);
    EXPECT_TRUE(bus->active_in_hierarchy());
    EXPECT_LT(glm::distance(bus->transform().position(), start->transform().position()), 20.0f)
        << "the bus starts at the chosen level's start";
    // Loaded without the menus, the scene still holds every level.
    ASSERT_TRUE(engine::SceneManager::get().load_scene(kFirstGameplayScene + c.mode));
    EXPECT_EQ(levels_made(*Game_Manager::instance).size(), Game_Manager::instance->levels.size());
  }
}

TEST_F(LevelChoice, SceneHoldsOnlyTheChosenBusDrivenFromTheLevelsStart) {
  struct Case {
    int mode, level, bus;
  };
  for (const Case c : {Case{0, 0, 0}, Case{0, 2, 3}, Case{2, 1, 4}, Case{3, 0, 1}}) {
    start_game();
    engine::store().set_int(game::vehicle_key(c.bus), 1);  // bought
    ASSERT_TRUE(open_garage(c.mode, c.level)) << c.mode << "/" << c.bus;
    Bus_selection::counter = c.bus;
    ASSERT_TRUE(press_drive());
    auto& scenes = engine::SceneManager::get();
    for (int i = 0; i < 600 && scenes.active_index() != kFirstGameplayScene + c.mode; ++i)
      engine::Engine::get().frame(1.0 / 60.0);
    const auto& gm = Game_Manager::instance;
    ASSERT_TRUE(gm) << c.mode << "/" << c.bus;
    EXPECT_EQ(buses_made(*gm), std::vector<int>{c.bus}) << c.mode << "/" << c.bus;
    engine::GameObject* buses = engine::Engine::get().scene().find("Buses");
    ASSERT_NE(buses, nullptr);
    int stand_ins = 0;
    for (const engine::Transform* bus : buses->transform().children())
      stand_ins += bus->child_count() == 0 && !bus->game_object().active_self();
    EXPECT_EQ(stand_ins, static_cast<int>(gm->My_Bus.size()) - 1)
        << "an empty, inactive object in each other bus's place";
    engine::GameObject* bus = gm->driven_bus();
    ASSERT_NE(bus, nullptr);
    EXPECT_TRUE(bus->active_in_hierarchy());
    const engine::GameObject* start = gm->position[static_cast<size_t>(c.level)].get();
    ASSERT_NE(start, nullptr);
    EXPECT_LT(glm::distance(bus->transform().position(), start->transform().position()), 20.0f);
    engine::store().set_int(game::vehicle_key(c.bus), 0);
    Bus_selection::counter = 0;
    // Loaded without the menus, the scene still holds every bus.
    ASSERT_TRUE(engine::SceneManager::get().load_scene(kFirstGameplayScene + c.mode));
    EXPECT_EQ(buses_made(*Game_Manager::instance).size(), Game_Manager::instance->My_Bus.size());
  }
}

TEST_F(LevelChoice, NextLevelIsLoadedAloneInPlaceOfTheOnePlayed) {
  start_game();
  ASSERT_TRUE(start_level(0, 1));
  *level_manager::current_level_of(0) = 2;  // as winning the level moves it on
  Game_Manager::instance->next_level();
  auto& scenes = engine::SceneManager::get();
  engine::Engine& e = engine::Engine::get();
  for (int i = 0; i < 600 && Game_Manager::level_index != 2; ++i) e.frame(1.0 / 60.0);
  ASSERT_EQ(Game_Manager::level_index, 2);
  EXPECT_EQ(scenes.active_index(), kFirstGameplayScene);
  EXPECT_EQ(levels_made(*Game_Manager::instance), std::vector<int>{2});
}

}  // namespace
