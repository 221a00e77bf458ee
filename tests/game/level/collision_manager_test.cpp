/*
 * Puts the bus into tagged zones of a route scene and checks what follows at set times after the
 * entry: refuelling, failing and swapping tyres. A test adds its zones, calls start_level, sets
 * the gauges it needs and then calls enter. Times given to run_to count from entered_at, which
 * enter sets anew, so a second entry moves the zero point for later checks.
 */
#include "game/level/collision_manager.h"

#include <gtest/gtest.h>

#include "../log_watch.h"
#include "game/level/for_fail_trigger.h"
#include "route_scene.h"

namespace route_test {
namespace {

class FuelPoint : public RouteScene {
 protected:
  void SetUp() override {
    RouteScene::SetUp();
    point = &add_zone("FuelPoint", "refuelpoint", {30.0f, 0.0f, 0.0f});
    point->add_component<mapview::MapMarker>();
  }
  GameObject* point = nullptr;
};

TEST_F(FuelPoint, RefuelsInThreePhasesProgressThenRefillThenDone) {
  start_level();
  fuel->set_fill_amount(0.0f);
  // Starts at 0 so that the 1 expected during the refill can only come from the refill itself.
  car->fuel_input = 0.0f;
  enter(*point);
  // Progress: the camera circles the frozen bus while the progress gauge fills at 0.1 per second.
  run_to(5.0);
  EXPECT_TRUE(orbit->enabled());
  EXPECT_TRUE(bus_frozen());
  EXPECT_NEAR(refuel->fill_amount(), 0.5f, 0.01f);
  EXPECT_EQ(fuel->fill_amount(), 0.0f);
  EXPECT_EQ(car->fuel_input, 0.0f);
  // Refill: the progress gauge is full, the bus is free and the tank fills at 1 per second.
  run_to(10.5);
  EXPECT_EQ(refuel->fill_amount(), 1.0f);
  EXPECT_FALSE(orbit->enabled());
  EXPECT_TRUE(chase->enabled());
  EXPECT_FALSE(bus_frozen());
  // The progress needs 10 s at 0.1 per second, so at 10.5 s the tank has filled for 0.5 s at 1 per
  // second.
  EXPECT_NEAR(fuel->fill_amount(), 0.5f, 0.05f);
  EXPECT_EQ(car->fuel_input, 1.0f);
  // Done: a full tank, and outside the special level the point and the progress stay.
  run_to(12.0);
  EXPECT_EQ(fuel->fill_amount(), 1.0f);
  EXPECT_EQ(refuel->fill_amount(), 1.0f);
  EXPECT_NE(scene().find("FuelPoint"), nullptr);
  EXPECT_TRUE(point->get_component<mapview::MapMarker>()->shown());
}

TEST_F(FuelPoint, RefillStartsInTheStepThatCompletesTheProgress) {
  start_level();
  fuel->set_fill_amount(0.3f);
  // The missing 0.05 takes 0.5 s at 0.1 per second, which is the time checked at the end.
  refuel->set_fill_amount(0.95f);
  enter(*point);
  bool refilled = false;
  // The cap of 60 frames ends the loop if the progress never fills; the check after the loop then
  // fails.
  for (int frame = 0; frame < 60 && !refilled; ++frame) {
    // At most one physics step a frame: the progress can never be full with the tank untouched.
    const bool full = refuel->fill_amount() == 1.0f;
    EXPECT_EQ(full, fuel->fill_amount() > 0.3f) << "frame " << frame;
    refilled = full;
    if (!refilled) game().frame(kFrame);
  }
  EXPECT_TRUE(refilled);
  EXPECT_NEAR(engine::Time::time() - entered_at, 0.5, 0.05);
}

TEST_F(FuelPoint, BusWithAFullTankNeitherFreezesNorOrbits) {
  start_level();
  enter(*point);
  run_to(3.0);
  EXPECT_FALSE(orbit->enabled());
  EXPECT_FALSE(bus_frozen());
  EXPECT_EQ(refuel->fill_amount(), 0.0f);
}

TEST_F(FuelPoint, LaterStaysRefillAtOnceWithoutTheOrbit) {
  start_level();
  // With the progress already full the first phase is skipped, so 0.5 s in the zone lifts the tank
  // from 0.2 to about 0.7.
  refuel->set_fill_amount(1.0f);  // a point was used before
  fuel->set_fill_amount(0.2f);
  enter(*point);
  run_to(0.5);
  EXPECT_FALSE(orbit->enabled());
  EXPECT_NEAR(fuel->fill_amount(), 0.7f, 0.03f);
}

TEST_F(FuelPoint, OnTheSpecialLevelTheFullTankRemovesThePointInUseAndResetsTheProgress) {
  // Shares its tag with the fixture's point but is created after it, so removing the first match
  // by tag would take the wrong one.
  GameObject& used = add_zone("UsedFuelPoint", "refuelpoint", {60.0f, 0.0f, 0.0f});
  gm->level_to_active = 4;
  start_level();
  GameObject* level5 = gm->levels[4].get();
  fuel->set_fill_amount(0.5f);
  // A full progress starts the refill at once. The missing half tank needs 0.5 s, so 0.1 s falls
  // during the refill and 0.6 s after it.
  refuel->set_fill_amount(1.0f);
  enter(used);
  run_to(0.1);
  EXPECT_TRUE(level5->transform().child(0)->game_object().active_self());
  EXPECT_FALSE(level5->transform().child(5)->game_object().active_self());
  EXPECT_NE(scene().find_any("UsedFuelPoint"), nullptr);
  run_to(0.6);
  EXPECT_EQ(fuel->fill_amount(), 1.0f);
  EXPECT_EQ(refuel->fill_amount(), 0.0f);
  EXPECT_EQ(scene().find_any("UsedFuelPoint"), nullptr);
  EXPECT_EQ(scene().find_any("FuelPoint"), point);  // found first, but not the one used
  EXPECT_TRUE(point->get_component<mapview::MapMarker>()->shown());
}

TEST_F(RouteScene, FailZoneSpinsTheCameraAndFailsFourSecondsLater) {
  GameObject& cliff = add_zone("Cliff", "isfailed", {30.0f, 0.0f, 0.0f});
  GameObject& ledge = add_zone("Ledge", "isfailed", {60.0f, 0.0f, 0.0f});
  start_level();
  LogWatch log;
  enter(cliff);
  const double first = entered_at;
  EXPECT_TRUE(orbit->enabled());
  EXPECT_EQ(orbit->factor_, 70.0f);
  EXPECT_TRUE(bus_frozen());
  run_to(1.0);
  enter(ledge);
  // Entering the ledge restarted the clock; putting the first entry time back lets 3.98 and 4.0
  // bracket the failure due from the cliff.
  entered_at = first;
  run_to(3.98);
  EXPECT_EQ(log.count("fail game"), 0);
  run_to(4.0);
  EXPECT_EQ(log.count("fail game"), 1);
  EXPECT_TRUE(failure->active_self());
  EXPECT_FALSE(success->active_self());
  // The first result slows the game, which would put off the second failure beyond this test. At
  // normal speed it falls due at 5 s, before the check at 5.1.
  engine::Time::set_time_scale(1.0f);  // the second entry's failure is 1 s away in game time
  run_to(5.1);
  EXPECT_EQ(log.count("fail game"), 1) << "the first result stands";
}

// No run_to follows the entry, so a failure that came after a delay would not be counted here.
TEST_F(RouteScene, StuntFailZoneFailsInTheStepOfTheEntry) {
  GameObject& drop = add_zone("Drop", "stunt_fail", {30.0f, 0.0f, 0.0f});
  start_level();
  LogWatch log;
  enter(drop);
  EXPECT_EQ(log.count("fail game"), 1);
  EXPECT_TRUE(failure->active_self());
  EXPECT_FALSE(controls->active_self());
}

TEST_F(RouteScene, WaterAndDryZonesSwapTheTyresOnEachChangeOnly) {
  GameObject& water = add_zone("Water", "water", {30.0f, 0.0f, 0.0f});
  GameObject& water2 = add_zone("Water2", "water", {60.0f, 0.0f, 0.0f});
  GameObject& dry = add_zone("Dry", "dry", {90.0f, 0.0f, 0.0f});
  start_level();
  struct Step {
    GameObject* zone;
    bool water_tyres;
  };
  // The list has a repeat in another water zone, a repeat in the same dry zone and a change in
  // both directions.
  for (Step s : {Step{&water, true}, Step{&water2, true}, Step{&dry, false}, Step{&dry, false},
                 Step{&water, true}}) {
    // Leaving first makes the next enter a fresh entry even when the zone is the same as before.
    leave();
    enter(*s.zone);
    EXPECT_EQ(water_tyre->active_self(), s.water_tyres) << s.zone->name;
    EXPECT_EQ(road_tyre->active_self(), !s.water_tyres) << s.zone->name;
  }
}

// The zones are created in the order box, no box, box, and the set-up stops at the second. The
// inactive zone is not collected, which is why the list holds three objects and not four.
TEST_F(RouteScene, ForFailTriggerTurnsFailZonesIntoTriggersUntilOneLacksABox) {
  GameObject& a = object("ZoneA");
  a.tag = "isfailed";
  auto& box_a = box(a, {4, 4, 4}, false);
  GameObject& bare = object("Bare");
  bare.tag = "isfailed";
  GameObject& b = object("ZoneB");
  b.tag = "isfailed";
  auto& box_b = box(b, {4, 4, 4}, false);
  GameObject& hidden = object("Hidden", nullptr, false);
  hidden.tag = "isfailed";
  auto& setup = object("FailSetup").add_component<for_fail_trigger>();
  EXPECT_EQ(setup.fail_object.size(), 3u);
  EXPECT_TRUE(box_a.is_trigger);
  EXPECT_FALSE(box_b.is_trigger);  // the zone without a box ended the set-up
}

TEST_F(RouteScene, BusRegistersItsTriggerHandlerWhenActivated) {
  start_level();
  EXPECT_EQ(collision_manager::instance.get(), handler);
}

}  // namespace
}  // namespace route_test
