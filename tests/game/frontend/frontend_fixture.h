#pragma once
// A running engine with a clean store and clean front-end statics, plus
// builders for the objects the menu screens work on.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/store/store.h"
#include "game/core/progress_keys.h"
#include "game/frontend/Bus_selection.h"
#include "game/frontend/level_manager.h"
#include "game/frontend/mode_selection.h"
#include "game/level/text_handles.h"

namespace frontend_test {

inline constexpr double kFrame = 1.0 / 60.0;

class FrontendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    reset_state();
  }
  void TearDown() override { reset_state(); }

  static void reset_state() {
    mode_selection::instance.reset();
    Bus_selection::counter = 0;
    text_handles::old_level = 0;
    for (int mode = 0; mode < 5; ++mode) {
      *level_manager::current_level_of(mode) = 0;
      engine::store().set_int(game::unlock_key(mode), 0);
    }
    for (int bus = 1; bus < 12; ++bus) engine::store().set_int(game::vehicle_key(bus), 0);
    engine::store().set_int(game::kCoinsKey, 0);
    engine::store().set_int(game::kLevelsKey, 0);
  }

  static engine::Scene& scene() { return engine::Engine::get().scene(); }
  static void frames(int n) { engine::Engine::get().frames(n, kFrame); }
  static void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  // Made inactive, so the test fills its components before they wake up.
  static engine::GameObject& inactive(const std::string& name,
                                      engine::GameObject* parent = nullptr) {
    engine::GameObject& o = scene().create_object(name, parent);
    o.set_active(false);
    return o;
  }
  static engine::GameObject& child(const std::string& name, engine::GameObject& parent) {
    return scene().create_object(name, &parent);
  }
};

}  // namespace frontend_test
