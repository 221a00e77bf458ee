/*
 * Builds a gameplay scene in code and drives the level controller through a whole level: choosing
 * level and bus, burning fuel, pausing, ending with a result and moving on. The mode, level and
 * bus are static values set before activation, and the controller reads them when activate
 * switches its object on. Tests then step frames or call the controller directly and read the
 * panels, gauges and global time and sound state it changes.
 */
#include "game/level/Game_Manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/store/store.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frontend/Bus_selection.h"
#include "game/frontend/level_manager.h"
#include "game/frontend/mode_selection.h"
#include "game/level/TimeController.h"
#include "game/level/collision_manager.h"
#include "game/level/text_handles.h"
#include "vehicle/car_controller.h"

namespace {

using engine::GameObject;

// A gameplay scene with three levels and two buses, built in code.
class GameManagerTest : public ::testing::Test {
 protected:
  // Resetting the engine does not clear the game's static members, so each one used here is put
  // back by hand. FirstResultStandsWhateverComesAfterIt also calls this between its cases.
  void SetUp() override {
    engine::Engine::reset();
    engine::store().set_int("coins", 0);
    mode_selection::instance.reset();
    Game_Manager::instance.reset();
    Game_Manager::level_index = 0;
    Bus_selection::counter = 0;
    for (int mode = 0; mode < 5; ++mode) *level_manager::current_level_of(mode) = 0;
    TimeController::isGamePaused = false;
    engine::AudioListener::set_master_volume(1.0f);
  }

  GameObject& object(const std::string& name, bool active = true) {
    GameObject& o = scene().create_object(name);
    o.set_active(active);
    return o;
  }

  static engine::Scene& scene() { return engine::Engine::get().scene(); }

  // Without this call the instance cleared in SetUp stays empty, which is the case of a run
  // without a mode screen.
  void select_mode(int mode) {
    auto& screen = object("ModeScreen").add_component<mode_selection>();
    screen.mode_index(mode);
  }

  // Builds the controller; it is activated last, like the scene's first object would be.
  Game_Manager& build(int levels = 5) {
    // Kept inactive until activate, because the controller's start-up needs the lists and panels
    // that are filled in below.
    GameObject& gm_object = object("GameManager", false);
    auto& gm = gm_object.add_component<Game_Manager>();
    fuel = &object("FuelGauge").add_component<engine::Image>();
    coins = &object("Coins").add_component<engine::Text>();
    gm.fuelImage = fuel;
    gm.coins = coins;
    // Levels and start markers are matched by index. Each marker has its own place and heading, so
    // a wrong one is noticed: index 2 gives x = 20 and a turn of 60 degrees.
    for (int i = 0; i < levels; ++i) {
      GameObject& level = object("Level" + std::to_string(i + 1));
      GameObject& marker = scene().create_object("Start", &level);
      marker.transform().set_position({10.0f * i, 1.0f, 5.0f});
      marker.transform().set_local_euler_angles({0, 30.0f * i, 0});
      gm.levels.emplace_back(&level);
      gm.position.emplace_back(&marker);
    }
    for (int b = 0; b < 2; ++b) {
      GameObject& bus = object("bus" + std::to_string(b + 1));
      bus.tag = "Player";
      bus.add_component<engine::BoxCollider>();
      auto& body = bus.add_component<engine::RigidBody>();
      body.mass = 10000.0f;
      // Starts out held, so that a test can see activation set the chosen bus free.
      body.set_kinematic(true);
      bus.add_component<vehicle::CarController>();
      gm.My_Bus.emplace_back(&bus);
    }
    success = &object("Success", false);
    failure = &object("Fail", false);
    controls = &object("Controls");
    camera = &object("Camera");
    instructions = &object("Instructions");
    next_loading = &object("NextLoading", false);
    mode_loading = &object("ModeLoading", false);
    pause_panel = &object("PausePanel", false);
    gm.success_panel = success;
    gm.fail_panel = failure;
    // The same object stands for the things switched off by a result and for the driving canvas,
    // so pause, resume and results all act on it.
    gm.things_off = {controls};
    gm.drive_cam = camera;
    gm.drive_canvas_ = controls;
    gm.instruckion_panel = instructions;
    gm.next_loading = next_loading;
    gm.mode_loading = mode_loading;
    gm.pause_panel = pause_panel;
    return gm;
  }

  // The extra frame lets the first update run, so gauges and labels are current when a test reads
  // them.
  void activate(Game_Manager& gm) {
    gm.game_object()->set_active(true);
    engine::Engine::get().frame(1.0 / 60.0);
  }

  // Keeps the bus gliding at a steady speed, clear of the ground.
  void cruise(GameObject& driven, float kmh) {
    // The scene has no ground, so gravity would pull the bus down. Dividing by 3.6 turns km/h into
    // m/s: 36 becomes 10.
    auto* body = driven.get_component<engine::RigidBody>();
    body->set_use_gravity(false);
    body->set_velocity(driven.transform().forward() * (kmh / 3.6f));
  }

  // Goes through the static instance, so it may be called only after activate has registered the
  // controller.
  GameObject* bus(int index) {
    return Game_Manager::instance->My_Bus[static_cast<size_t>(index)].get();
  }

  engine::Image* fuel = nullptr;
  engine::Text* coins = nullptr;
  GameObject* success = nullptr;
  GameObject* failure = nullptr;
  GameObject* controls = nullptr;
  GameObject* camera = nullptr;
  GameObject* instructions = nullptr;
  GameObject* next_loading = nullptr;
  GameObject* mode_loading = nullptr;
  GameObject* pause_panel = nullptr;
};

// The level is an index from 0, so 4 means the fifth level.
struct LowFuelCase {
  int mode;
  int level;
  float expected_fill;
};

class LowFuelStart : public GameManagerTest, public ::testing::WithParamInterface<LowFuelCase> {};

TEST_P(LowFuelStart, OnlyTheFifthCityLevelStartsLow) {
  const LowFuelCase c = GetParam();
  select_mode(c.mode);
  *level_manager::current_level_of(c.mode) = c.level;
  Game_Manager& gm = build();
  activate(gm);
  EXPECT_EQ(Game_Manager::level_index, c.level);
  EXPECT_FLOAT_EQ(fuel->fill_amount(), c.expected_fill);
}

// The first case is the low start. The others change the mode or the level, which shows that both
// conditions are needed.
INSTANTIATE_TEST_SUITE_P(Levels, LowFuelStart,
                         ::testing::Values(LowFuelCase{0, 4, 0.2f}, LowFuelCase{1, 4, 1.0f},
                                           LowFuelCase{2, 4, 1.0f}, LowFuelCase{0, 3, 1.0f},
                                           LowFuelCase{0, 0, 1.0f}));

TEST_F(GameManagerTest, ActivationShowsOnlyThePlayedLevelAndPlacesTheSelectedBus) {
  select_mode(1);
  // Mode 1 keeps its level in a variable of its own, so setting current_level would not choose the
  // level here.
  level_manager::current_level_snow = 2;
  Bus_selection::counter = 1;
  Game_Manager& gm = build();
  activate(gm);

  EXPECT_EQ(Game_Manager::instance.get(), &gm);
  EXPECT_EQ(gm.bus_to_use, 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(gm.levels[i]->active_self(), i == 2) << "level " << i;
  EXPECT_FALSE(bus(0)->active_self());
  // Stops the test if the bus is off, since its place and heading would then say nothing about the
  // spawn.
  ASSERT_TRUE(bus(1)->active_self());
  glm::vec3 p = bus(1)->transform().position();
  EXPECT_NEAR(p.x, 20.0f, 1e-3);
  EXPECT_NEAR(bus(1)->transform().euler_angles().y, 60.0f, 1e-2);
  EXPECT_FALSE(bus(1)->get_component<engine::RigidBody>()->is_kinematic());
  EXPECT_FALSE(instructions->active_self());
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_EQ(engine::Time::target_frame_rate(), 60);
}

// A long bus stands ahead of the start by its own distance, so its tail starts where the
// city bus's does.
TEST_F(GameManagerTest, ALongBusStandsAheadOfTheStartByItsOwnDistance) {
  select_mode(1);
  level_manager::current_level_snow = 2;
  Bus_selection::counter = 1;
  Game_Manager& gm = build();
  // Has to be set before activate, which is when the bus is placed.
  gm.My_Bus[1]->add_component<collision_manager>().start_ahead = 7.5f;
  activate(gm);

  const engine::Transform& start = gm.position[2]->transform();
  // The marker is turned by 60 degrees, so an offset along a world axis instead of the marker's
  // own forward direction would miss this point.
  const glm::vec3 ahead = start.position() + start.forward() * 7.5f;
  EXPECT_LT(glm::distance(bus(1)->transform().position(), ahead), 1e-3f);
  EXPECT_NEAR(bus(1)->transform().euler_angles().y, 60.0f, 1e-2);
}

// The selection asks for index 1 and level_to_active for index 3, so the two sources cannot be
// confused.
TEST_F(GameManagerTest, TestingSwitchPlaysLevelToActiveWhateverWasSelected) {
  select_mode(0);
  level_manager::current_level = 1;
  Game_Manager& gm = build();
  gm.testing = true;
  gm.level_to_active = 3;
  activate(gm);
  EXPECT_EQ(Game_Manager::level_index, 3);
  EXPECT_TRUE(gm.levels[3]->active_self());
}

// Mode 7 has no current level to read. The index stays at 2, and the 4 in current_level is not
// used as a fallback.
TEST_F(GameManagerTest, UnknownModeKeepsThePreviousLevelIndex) {
  select_mode(7);
  Game_Manager::level_index = 2;
  level_manager::current_level = 4;
  Game_Manager& gm = build();
  activate(gm);
  EXPECT_EQ(Game_Manager::level_index, 2);
}

TEST_F(GameManagerTest, NoModeScreenInThisRunPlaysCityMode) {
  level_manager::current_level = 4;
  Game_Manager& gm = build();
  activate(gm);
  EXPECT_EQ(Game_Manager::level_index, 4);
  // The low start belongs to the fifth city level alone, so this also proves that the mode was
  // taken as city.
  EXPECT_FLOAT_EQ(fuel->fill_amount(), 0.2f);
}

// Burning 1/280 per second, 140 s leave 0.5 and 277 s leave 3/280, about 0.0107, just above the
// 0.01 at which the engine loses its fuel. Four more seconds pass 280 in total, and the gauge
// stops at 0 instead of going below it.
TEST_F(GameManagerTest, FuelBurnsOnlyAboveWalkingPaceAndEmptiesIn280Seconds) {
  Game_Manager& gm = build();
  activate(gm);
  auto* car = bus(0)->get_component<vehicle::CarController>();
  // Ten seconds just under the speed at which burning starts; the gauge must not move.
  cruise(*bus(0), 4.9f);
  engine::Engine::get().frames(600);
  EXPECT_FLOAT_EQ(fuel->fill_amount(), 1.0f);

  cruise(*bus(0), 40.0f);
  engine::Engine::get().frames(60 * 140);
  EXPECT_NEAR(fuel->fill_amount(), 0.5f, 1e-3);
  EXPECT_FLOAT_EQ(car->fuel_input, 1.0f);
  engine::Engine::get().frames(60 * 137);
  EXPECT_GT(fuel->fill_amount(), 0.0f);
  EXPECT_FLOAT_EQ(car->fuel_input, 1.0f) << "the engine still has fuel above 0.01";
  engine::Engine::get().frames(60 * 4);
  EXPECT_FLOAT_EQ(fuel->fill_amount(), 0.0f);
  EXPECT_FLOAT_EQ(car->fuel_input, 0.0f);
}

TEST_F(GameManagerTest, CoinLabelFollowsTheStoreEveryFrame) {
  Game_Manager& gm = build();
  activate(gm);
  engine::store().set_int("coins", 1234);
  engine::Engine::get().frame(1.0 / 60.0);
  EXPECT_EQ(coins->text, "1234");
}

TEST_F(GameManagerTest, WinPays200AndSlowsTheWorld) {
  Game_Manager& gm = build();
  activate(gm);
  engine::store().set_int("coins", 50);
  gm.level_completed();
  EXPECT_EQ(engine::store().get_int("coins"), 250);
  EXPECT_TRUE(success->active_self());
  EXPECT_FALSE(controls->active_self());
  EXPECT_FLOAT_EQ(engine::Time::time_scale(), 0.01f);
}

// Tries the four orders of two results. The second report must change neither the panels nor the
// coins, so a win is not paid twice and a failure cannot replace it.
TEST_F(GameManagerTest, FirstResultStandsWhateverComesAfterIt) {
  enum class Result { win, fail };
  struct Case {
    Result first;
    Result second;
  };
  const Case cases[] = {{Result::win, Result::fail},
                        {Result::fail, Result::win},
                        {Result::win, Result::win},
                        {Result::fail, Result::fail}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.first == Result::win ? "win" : "fail") << " then "
                                    << (c.second == Result::win ? "win" : "fail"));
    // A result cannot be taken back, so each case needs a fresh engine and controller.
    SetUp();
    Game_Manager& gm = build();
    activate(gm);
    engine::store().set_int("coins", 50);
    auto report = [&](Result r) { r == Result::win ? gm.level_completed() : gm.level_fail(); };
    report(c.first);
    // Read after the first result because a win has already added its 200 by then; the second
    // result must leave this amount alone.
    const int coins_after_first = engine::store().get_int("coins");
    // A pause and resume after the result must not give the controls back.
    gm.level_pause();
    gm.resume_();
    report(c.second);
    EXPECT_TRUE(gm.has_result());
    EXPECT_EQ(success->active_self(), c.first == Result::win);
    EXPECT_EQ(failure->active_self(), c.first == Result::fail);
    EXPECT_FALSE(controls->active_self());
    EXPECT_FALSE(pause_panel->active_self());
    EXPECT_FALSE(TimeController::isGamePaused);
    // Resuming must not bring back normal speed once the level has a result.
    EXPECT_FLOAT_EQ(engine::Time::time_scale(), 0.01f);
    EXPECT_EQ(engine::store().get_int("coins"), coins_after_first);
  }
}

TEST_F(GameManagerTest, PauseShowsItsPanelAtOnceKeepsTimeRunningAndMutes) {
  Game_Manager& gm = build();
  activate(gm);
  // Neither silent nor full, so the checks show that pausing mutes and that resuming sets full
  // volume instead of returning to 0.4.
  engine::AudioListener::set_master_volume(0.4f);
  gm.level_pause();
  EXPECT_TRUE(TimeController::isGamePaused);
  // Time keeps running during a pause, so the bus has to be held in another way, which the next
  // test checks.
  EXPECT_FLOAT_EQ(engine::Time::time_scale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::AudioListener::master_volume(), 0.0f);
  EXPECT_FALSE(camera->active_self());
  EXPECT_FALSE(controls->active_self());
  EXPECT_TRUE(pause_panel->active_self());

  gm.resume_();
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_FLOAT_EQ(engine::AudioListener::master_volume(), 1.0f);
  EXPECT_TRUE(camera->active_self());
  EXPECT_TRUE(controls->active_self());
  EXPECT_FALSE(pause_panel->active_self());
}

TEST_F(GameManagerTest, PausedBusStandsStillAndDrivesOnAtItsSpeedOnResume) {
  Game_Manager& gm = build();
  activate(gm);
  GameObject& driven = *bus(0);
  auto* body = driven.get_component<engine::RigidBody>();
  cruise(driven, 36.0f);
  engine::Engine::get().frames(10);
  // Taken before the pause, because holding the bus makes its body kinematic and the speed must
  // come back from a stored value.
  const glm::vec3 velocity = body->velocity();
  ASSERT_GT(glm::length(velocity), 9.0f);

  gm.level_pause();
  const glm::vec3 held_at = driven.transform().position();
  // At about 10 m/s a bus that was not held would move some 50 m in these five seconds.
  engine::Engine::get().frames(5 * 60);
  EXPECT_LT(glm::distance(driven.transform().position(), held_at), 1e-3f);

  gm.resume_();
  engine::Engine::get().frames(1);
  EXPECT_FALSE(body->is_kinematic());
  EXPECT_NEAR(glm::length(body->velocity()), glm::length(velocity), 0.5f);
  // One frame at 10 m/s covers about 0.17 m, so passing 0.1 shows that the bus drives on at once.
  EXPECT_GT(glm::distance(driven.transform().position(), held_at), 0.1f);
}

// Resume may release only a hold that the pause itself made. Freeing the bus here would let it
// drive off in the middle of a stop.
TEST_F(GameManagerTest, PauseDuringAStopLeavesTheBusHeldByTheStop) {
  Game_Manager& gm = build();
  activate(gm);
  auto* body = bus(0)->get_component<engine::RigidBody>();
  body->set_kinematic(true);  // a stop holds the bus
  gm.level_pause();
  gm.resume_();
  EXPECT_TRUE(body->is_kinematic());
}

TEST_F(GameManagerTest, NextLevelReportsTheFollowingLevelNumber) {
  select_mode(0);
  level_manager::current_level = 2;
  Game_Manager& gm = build();
  activate(gm);
  gm.level_completed();
  gm.next_level();
  // The win had slowed time to 0.01; moving on has to restore it, or the next level would start in
  // slow motion.
  EXPECT_FLOAT_EQ(engine::Time::time_scale(), 1.0f);
  EXPECT_TRUE(next_loading->active_self());
  // The level played had index 2, so the one reported for loading is index 3.
  EXPECT_EQ(text_handles::old_level, 3);
}

TEST_F(GameManagerTest, NextAfterTheModesLastLevelGoesBackToTheMenu) {
  select_mode(1);
  level_manager::current_level_snow = 2;
  // Three levels have the indexes 0 to 2, so the level being played is the last one.
  Game_Manager& gm = build(3);
  activate(gm);
  gm.level_completed();
  *level_manager::current_level_of(1) = 3;  // the win panel moved it one past the end
  gm.next_level();
  EXPECT_FALSE(next_loading->active_self()) << "no level 4 to load";
  EXPECT_TRUE(mode_loading->active_self());
  // The index that ran past the end is put back to 2, so a later start in this mode finds a level.
  EXPECT_EQ(level_manager::current_level_snow, 2) << "the mode's current level still exists";
}

// Index 9 lies outside a list of three. The old levels are still switched off, but no bus is shown
// because there is no marker to place it at.
TEST_F(GameManagerTest, MissingLevelEntryStopsTheSpawnWithoutACrash) {
  select_mode(0);
  level_manager::current_level = 9;
  Game_Manager& gm = build(3);
  activate(gm);
  for (auto& level : gm.levels) EXPECT_FALSE(level->active_self());
  EXPECT_FALSE(bus(0)->active_self());
}

// Replacing the scene destroys the mode screen. The static handle stays set but reports its object
// as no longer alive, so the mode has to be read through selected_mode and not from that object.
TEST_F(GameManagerTest, SelectedModeOutlivesTheMenuScene) {
  select_mode(2);
  engine::Engine::get().replace_scene(std::make_unique<engine::Scene>("Gameplay", 2));
  ASSERT_TRUE(mode_selection::instance);
  EXPECT_FALSE(mode_selection::instance->alive());
  EXPECT_EQ(mode_selection::selected_mode(), 2);
}

// Picking a level writes the shared current_level and the variable of the selected mode. The
// desert level stays at 0, so the modes keep their progress apart.
TEST_F(GameManagerTest, PickingASnowLevelSetsBothCurrentLevels) {
  select_mode(1);
  auto& levels = object("LevelScreen").add_component<level_manager>();
  levels.load_level(3);
  EXPECT_EQ(level_manager::current_level, 3);
  EXPECT_EQ(level_manager::current_level_snow, 3);
  EXPECT_EQ(level_manager::current_level_desert, 0);
  EXPECT_EQ(text_handles::old_level, 3);
}

}  // namespace
