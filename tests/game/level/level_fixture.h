#pragma once
// A bare gameplay scene built in code: a level controller, the selected mode
// and whatever a test adds. Resets the class-level state it touches.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/store/store.h"
#include "engine/time/clock.h"
#include "game/ads/ShowAds.h"
#include "game/core/progress_keys.h"
#include "game/frontend/level_manager.h"
#include "game/frontend/mode_selection.h"
#include "game/level/Game_Manager.h"
#include "game/level/TimeController.h"
#include "game/level/instruction_per_level.h"
#include "game/level/text_handles.h"

class LevelTest : public testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    engine::Engine::reset();
    reset_statics();
  }
  void TearDown() override { reset_statics(); }

  static void reset_statics() {
    Game_Manager::instance.reset();
    Game_Manager::level_index = 0;
    TimeController::instance.reset();
    TimeController::isGamePaused = TimeController::isTimeOver = false;
    TimeController::isAttackMode = false;
    ShowAds::instance.reset();
    instruction_per_level::instance.reset();
    mode_selection::instance.reset();
    text_handles::old_level = 0;
    for (int mode = 0; mode < 5; ++mode) {
      *level_manager::current_level_of(mode) = 0;
      engine::store().set_int(game::unlock_key(mode), 0);
    }
    engine::store().set_int(game::kCoinsKey, 0);
  }

  engine::Scene& scene() { return engine::Engine::get().scene(); }
  void frames(int n) { engine::Engine::get().frames(n, kFrame); }

  // An object that stays inactive until the test has filled its components.
  engine::GameObject& inactive(const std::string& name, engine::GameObject* parent = nullptr) {
    engine::GameObject& object = scene().create_object(name, parent);
    object.set_active(false);
    return object;
  }

  void select(int mode, int level) {
    scene().create_object("Modes").add_component<mode_selection>().mode_number = mode;
    *level_manager::current_level_of(mode) = level;
  }

  // The level controller, activated; it takes the selected mode's current level.
  Game_Manager& add_controller() {
    engine::GameObject& object = inactive("GameManager");
    Game_Manager& gm = object.add_component<Game_Manager>();
    object.set_active(true);
    return gm;
  }
};
