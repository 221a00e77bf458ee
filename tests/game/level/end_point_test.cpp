/*
 * Plays the end of a route: the bus enters the end point, is held while the camera circles and the
 * passengers get off, and the level is then won. The three delayed steps fall 1, 6 and 10 seconds
 * after the entry, and each is checked just before and at its time.
 */
#include "game/level/end_point.h"

#include <gtest/gtest.h>

#include "../log_watch.h"
#include "route_scene.h"

namespace route_test {
namespace {

class EndPointTimeline : public RouteScene, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    RouteScene::SetUp();
    end = &add_zone("EndPoint", "Untagged", {30.0f, 0.0f, 0.0f});
    logic = &end->add_component<end_point>();
    logic->pasngerdrop = dropping = &object("Dropping", nullptr, false);
    logic->fadecamera = fade = &object("EndFade", nullptr, false);
  }
  GameObject* end = nullptr;
  end_point* logic = nullptr;
  GameObject* dropping = nullptr;
  GameObject* fade = nullptr;
};

TEST_P(EndPointTimeline, OrbitsDropsThePassengersAndCompletesAtTenSeconds) {
  start_level();
  engine::Time::set_time_scale(GetParam());
  // A value other than 0 makes the reset on entry visible.
  dwell->set_fill_amount(0.6f);
  const int horns = plays(horn);
  const int hearts = plays(heart);
  LogWatch log;
  enter(*end);
  EXPECT_TRUE(TimeController::isGamePaused);
  EXPECT_EQ(plays(horn), horns + 1);
  EXPECT_TRUE(bus_frozen());
  EXPECT_TRUE(orbit->enabled());
  EXPECT_FALSE(chase->enabled());
  EXPECT_EQ(dwell->fill_amount(), 0.0f);
  // The entry removes the collider, so the end point cannot be triggered again.
  EXPECT_EQ(end->get_component<engine::BoxCollider>(), nullptr);

  run_to(0.98);
  EXPECT_FALSE(dropping->active_self());
  run_to(1.0);
  EXPECT_TRUE(dropping->active_self());
  EXPECT_EQ(plays(heart), hearts + 1);
  run_to(5.98);
  EXPECT_TRUE(bus_frozen());
  run_to(6.0);
  EXPECT_FALSE(bus_frozen());
  EXPECT_TRUE(orbit->enabled());  // the camera keeps circling
  run_to(9.98);
  EXPECT_FALSE(success->active_self());
  run_to(10.0);
  EXPECT_TRUE(success->active_self());
  EXPECT_EQ(log.count("win game"), 1);
  EXPECT_EQ(engine::store().get_int("coins"), 200);
  EXPECT_FALSE(fade->active_self());  // only blackcam shows it
  logic->blackcam();
  EXPECT_TRUE(fade->active_self());
}

// The second run starts at a hundredth of normal speed and expects the same times after the entry.
INSTANTIATE_TEST_SUITE_P(TimeScales, EndPointTimeline, ::testing::Values(1.0f, 0.01f));

// A plain TEST_F on a parameterised fixture has no parameter, so neither this test nor SetUp may
// call GetParam.
TEST_F(EndPointTimeline, FiresOnceAndNeverForOtherColliders) {
  start_level();
  GameObject& traffic = add_traffic_car("Traffic", {0.0f, 0.0f, 50.0f});
  // The car first spends some frames elsewhere, so that moving it onto the end point is a real
  // arrival.
  game().frames(3);
  traffic.transform().set_position(end->transform().position());
  game().frames(10);
  EXPECT_EQ(logic->pending_invokes(), 0);
  EXPECT_FALSE(TimeController::isGamePaused);

  enter(*end);
  // One pending call for each of the steps at 1, 6 and 10 seconds; another car starts none of
  // them.
  EXPECT_EQ(logic->pending_invokes(), 3);
  leave();
  const int horns = plays(horn);
  bus->transform().set_position(end->transform().position());
  game().frames(10);
  EXPECT_EQ(plays(horn), horns);
  EXPECT_EQ(logic->pending_invokes(), 3);
}

}  // namespace
}  // namespace route_test
