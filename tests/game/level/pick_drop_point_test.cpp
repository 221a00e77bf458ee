/*
 * Checks the timed sequence a stop runs once the bus enters its trigger, along with the dwell
 * gauge, the garage's paint panel and the walking passengers. Tests add their stops first, then
 * call start_level, then enter, which records the entry time that run_to measures from. Deadlines
 * are checked in pairs, just before and at the due time. The route fixture supplies the scene and
 * resets the static state shared between stops.
 */
#include "game/level/pick_drop_point.h"

#include <gtest/gtest.h>

#include "../log_watch.h"
#include "route_scene.h"

namespace route_test {
namespace {

// Both components must be on: the clip alone would animate in place, and the mover alone would
// slide. The walker must carry both, as there is no null check.
bool walking(const Stop& s) {
  return s.walker->get_component<engine::Animation>()->enabled() &&
         s.walker->get_component<Passengers>()->enabled();
}
bool marker_shown(GameObject* o) {
  return o->get_component<mapview::MapMarker>()->shown();
}

// The stop timelines run in scaled time, so they stretch a hundredfold at time scale 0.01.
class StopTimeline : public RouteScene, public ::testing::WithParamInterface<float> {
 protected:
  // The scale is changed after the level's first frame, and one more frame runs under it before
  // the bus is moved into the zone.
  void begin(const Stop& stop) {
    start_level();
    engine::Time::set_time_scale(GetParam());
    game().frame(kFrame);
    enter(*stop.trigger);
  }
  // Two frames, plus the rounding of a float countdown near 100 s taking tiny steps.
  float countdown_tolerance(float seconds) const {
    // At scale 0.01 a frame takes 1/6000 s off the countdown. Floats near 100 lie about 0.0000076
    // apart, so each step is rounded from 21.8 to 22 of these units, an error of 0.7 percent that
    // the 1 percent allowance covers.
    return 2 * kFrame * GetParam() + (GetParam() < 1.0f ? 0.01f * seconds : 0.0f);
  }
};

TEST_P(StopTimeline, IntermediateStopHoldsTheBusForSixSeconds) {
  Stop stop = add_stop(30.0f, /*drop=*/true);
  // The horn object has already sounded when it was activated, so only the increase is compared.
  const int horns = plays(horn);
  begin(stop);
  const float left_at_entry = time_left();
  EXPECT_EQ(plays(horn), horns + 1);
  EXPECT_TRUE(TimeController::isGamePaused);
  EXPECT_FALSE(marker_shown(stop.trigger));
  EXPECT_FALSE(stop.trigger->get_component<mapview::MapMarker>()->enabled());
  EXPECT_TRUE(bus_frozen());

  // run_to can overshoot by up to a frame, 0.0167 s at full speed. Stopping 0.02 s early therefore
  // still lands before the deadline, at 0.1967 s at the latest here.
  run_to(0.18);
  EXPECT_FALSE(walking(stop));
  run_to(0.2);
  EXPECT_TRUE(walking(stop));
  run_to(1.98);
  EXPECT_FALSE(stop.fade->active_self());
  run_to(2.0);
  EXPECT_TRUE(stop.fade->active_self());
  run_to(4.68);
  EXPECT_TRUE(TimeController::isGamePaused);
  EXPECT_TRUE(stop.fade->active_self());
  run_to(4.7);
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_FALSE(stop.fade->active_self());
  run_to(4.98);
  // The stand zone lies exactly on the stop's trigger, so the gauge has been filling since entry
  // at about 0.14 per second, giving roughly 0.7 by now. The stop itself empties it at 5.0.
  EXPECT_GT(dwell->fill_amount(), 0.5f);  // the bus has been standing in the stop zone
  EXPECT_TRUE(stop.waiting->active_self());
  EXPECT_TRUE(stop.marker->active_self());
  run_to(5.0);
  EXPECT_EQ(dwell->fill_amount(), 0.0f);
  EXPECT_FALSE(stop.waiting->active_self());
  EXPECT_FALSE(stop.marker->active_self());
  EXPECT_TRUE(stop.next_marker->active_self());
  run_to(5.98);
  EXPECT_TRUE(bus_frozen());
  run_to(6.0);
  EXPECT_FALSE(bus_frozen());
  // The countdown stood still from the entry until the fade view went off.
  EXPECT_NEAR(left_at_entry - time_left(), 6.0f - 4.7f, countdown_tolerance(1.3f));
  EXPECT_FALSE(success->active_self());
}

TEST_P(StopTimeline, FinalStopCompletesTheLevelAtThirteenSeconds) {
  // With drop false the fade and marker steps come five seconds later than at an intermediate
  // stop: 2.0 becomes 7.0, 4.7 becomes 9.7 and 5.0 becomes 10.0. The passengers start at 5.0
  // instead of 0.2.
  Stop stop = add_stop(30.0f, /*drop=*/false);
  LogWatch log;
  begin(stop);
  const float left_at_entry = time_left();
  EXPECT_TRUE(bus_frozen());
  run_to(4.98);
  EXPECT_FALSE(walking(stop));
  run_to(5.0);
  EXPECT_TRUE(walking(stop));
  run_to(6.98);
  EXPECT_FALSE(stop.fade->active_self());
  run_to(7.0);
  EXPECT_TRUE(stop.fade->active_self());
  run_to(9.68);
  EXPECT_TRUE(TimeController::isGamePaused);
  run_to(9.7);
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_FALSE(stop.fade->active_self());
  run_to(9.98);
  EXPECT_TRUE(stop.marker->active_self());
  run_to(10.0);
  EXPECT_FALSE(stop.marker->active_self());
  EXPECT_FALSE(stop.waiting->active_self());
  EXPECT_TRUE(stop.next_marker->active_self());
  run_to(12.98);
  EXPECT_FALSE(success->active_self());
  EXPECT_EQ(engine::store().get_int("coins"), 0);
  run_to(13.0);
  EXPECT_TRUE(success->active_self());
  EXPECT_EQ(log.count("win game"), 1);
  // The fixture sets the stored coins to 0, so the whole amount comes from this win.
  EXPECT_EQ(engine::store().get_int("coins"), 200);
  EXPECT_FLOAT_EQ(engine::Time::time_scale(), 0.01f);
  // The countdown resumes at 9.7, when the fade view goes off, and so runs for 3.3 s up to the
  // win.
  EXPECT_NEAR(left_at_entry - time_left(), 13.0f - 9.7f, countdown_tolerance(3.3f));
  game().frames(600);
  EXPECT_TRUE(bus_frozen());  // the bus is never given back at the final stop
}

// At 0.01 the six seconds of an intermediate stop take 36000 frames instead of 360.
INSTANTIATE_TEST_SUITE_P(TimeScales, StopTimeline, ::testing::Values(1.0f, 0.01f));

struct PoseCase {
  bool drop;
  // Seconds of game time after the entry at which the camera and the bus jump.
  double moved_at;
};

class StopPoses : public RouteScene, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(StopPoses, ChangeRotationMovesCameraAndBusFourSecondsAfterTheFadeStarts) {
  Stop stop = add_stop(30.0f, GetParam().drop, false, /*change_rotation=*/true);
  // Nothing hands this object to the stop, so its name is the link between them and must stay as
  // it is.
  GameObject& camera_pose = object("newpositioncamera");
  camera_pose.transform().set_position({40.0f, 8.0f, -5.0f});
  camera_pose.transform().set_euler_angles({20.0f, 90.0f, 0.0f});
  GameObject& bus_pose = object("BusPose");
  bus_pose.transform().set_position({31.0f, 0.0f, 1.0f});
  bus_pose.transform().set_euler_angles({0.0f, 45.0f, 0.0f});
  stop.logic->new_position = &bus_pose;
  start_level();
  chase->set_enabled(false);  // else the chase camera glides on from the new pose at once
  enter(*stop.trigger);
  run_to(GetParam().moved_at - 0.02);
  EXPECT_GT(glm::distance(camera->transform().position(), camera_pose.transform().position()),
            1.0f);
  run_to(GetParam().moved_at);
  EXPECT_LT(glm::distance(camera->transform().position(), camera_pose.transform().position()),
            1e-4f);
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared with 1.
  EXPECT_NEAR(
      std::abs(glm::dot(camera->transform().rotation(), camera_pose.transform().rotation())), 1.0f,
      1e-5f);
  EXPECT_LT(glm::distance(bus->transform().position(), bus_pose.transform().position()), 1e-4f);
  EXPECT_NEAR(std::abs(glm::dot(bus->transform().rotation(), bus_pose.transform().rotation())),
              1.0f, 1e-5f);
}

// The fade starts at 2.0 at an intermediate stop and at 7.0 at the final one; four seconds on
// gives 6.0 and 11.0.
INSTANTIATE_TEST_SUITE_P(Stops, StopPoses,
                         ::testing::Values(PoseCase{true, 6.0}, PoseCase{false, 11.0}));

TEST_F(RouteScene, WithoutChangeRotationOrWithoutACameraMarkerNothingMoves) {
  Stop plain = add_stop(30.0f, true);
  Stop unmarked = add_stop(60.0f, true, false, /*change_rotation=*/true);
  // The target lies 30 units from this stop, so a wrong move of the bus would show clearly.
  unmarked.logic->new_position = plain.trigger;
  start_level();
  chase->set_enabled(false);
  for (Stop* s : {&plain, &unmarked}) {
    enter(*s->trigger);
    // Positions are taken after enter, which itself moves the bus; 6.5 s then runs past the 6.0 at
    // which a move would come.
    const glm::vec3 cam = camera->transform().position();
    const glm::vec3 at = bus->transform().position();
    run_to(6.5);
    EXPECT_EQ(camera->transform().position(), cam) << s->trigger->name;
    EXPECT_EQ(bus->transform().position(), at) << s->trigger->name;
  }
}

TEST_F(RouteScene, GarageStopHoldsTheBusUntilTheDwellIsFullThenOpensThePaintPanel) {
  Stop garage = add_stop(30.0f, true, /*garage=*/true);
  start_level();
  const int cheers = plays(thumbsup);
  auto* body = bus->get_component<engine::RigidBody>();
  body->set_velocity({0.0f, 0.0f, 8.0f});  // pulling in
  enter(*garage.trigger);
  EXPECT_TRUE(bus_frozen());
  EXPECT_TRUE(TimeController::isGamePaused);
  // A garage stop schedules no timed steps; the full gauge is what carries it on.
  EXPECT_EQ(garage.logic->pending_invokes(), 0);
  // At 0.14 per second the gauge stands at 0.98 after 7.0 s and fills at about 7.14 s, between the
  // two checks.
  run_to(7.0);
  EXPECT_FALSE(paint_panel->active_self());
  EXPECT_LT(dwell->fill_amount(), 1.0f);
  run_to(7.3);
  EXPECT_FLOAT_EQ(dwell->fill_amount(), 1.0f);
  EXPECT_TRUE(paint_panel->active_self());
  EXPECT_FALSE(minimap->active_self());
  EXPECT_FALSE(controls->active_self());
  EXPECT_TRUE(TimeController::isGamePaused);
  EXPECT_TRUE(bus_frozen());
  EXPECT_GE(plays(thumbsup), cheers + 1);
  EXPECT_FALSE(marker_shown(garage.stand));
  EXPECT_EQ(garage.stand->get_component<engine::BoxCollider>(), nullptr);  // removed at frame end
  game().frames(600);
  EXPECT_TRUE(TimeController::isGamePaused);
  EXPECT_FALSE(success->active_self());
  body->set_kinematic(false);  // as the paint step lets go of it
  EXPECT_EQ(body->velocity(), glm::vec3(0.0f)) << "the bus stands in the booth";
}

TEST_F(RouteScene, DwellFillsOnlyInsideTheStopZoneAndReachesExactlyOne) {
  // A bare zone with the tag and no stop logic shows that the gauge depends on the stand zone
  // alone.
  GameObject& stand = add_zone("Stand", "stand", {30.0f, 0.0f, 0.0f});
  stand.add_component<mapview::MapMarker>();
  start_level();
  game().frames(120);
  EXPECT_EQ(dwell->fill_amount(), 0.0f);
  enter(stand);
  run_to(2.0);
  leave();
  const float held = dwell->fill_amount();
  EXPECT_NEAR(held, 0.28f, 0.01f);
  game().frames(120);
  EXPECT_EQ(dwell->fill_amount(), held);
  enter(stand);
  // Six more seconds would add 0.84 to the 0.28 held, 1.12 in all, so an exact 1 shows that the
  // fill is capped.
  run_to(6.0);
  EXPECT_EQ(dwell->fill_amount(), 1.0f);
  EXPECT_FALSE(stand.get_component<mapview::MapMarker>()->shown());
  EXPECT_FALSE(paint_panel->active_self());  // no garage stop registered
}

// Any garage stop opens the paint panel, not only the one registered last (which
// would leave the bus frozen for good at every other garage stop).
TEST_F(RouteScene, DwellFollowsTheGarageFlagOfTheStopTheBusArrivedAt) {
  Stop garage = add_stop(30.0f, true, /*garage=*/true);
  Stop plain = add_stop(60.0f, true, /*garage=*/false);
  start_level();
  ASSERT_EQ(pick_drop_point::instance.get(), plain.logic);
  // Starting from a full gauge skips the seven-second wait, so a few frames inside the zone are
  // enough.
  dwell->set_fill_amount(1.0f);
  enter(*garage.stand);
  game().frames(3);
  EXPECT_EQ(pick_drop_point::serving(), garage.logic);
  EXPECT_TRUE(paint_panel->active_self());
  EXPECT_TRUE(bus_frozen());
}

TEST_F(RouteScene, APlainStopOpensNoPaintPanelWhenAGarageStopRegisteredLast) {
  // The mirror of the case above: the garage is now the registered instance while the bus stands
  // at the plain stop.
  Stop plain = add_stop(30.0f, true, /*garage=*/false);
  Stop garage = add_stop(60.0f, true, /*garage=*/true);
  start_level();
  ASSERT_EQ(pick_drop_point::instance.get(), garage.logic);
  dwell->set_fill_amount(1.0f);
  enter(*plain.stand);
  game().frames(3);
  EXPECT_FALSE(paint_panel->active_self());
}

TEST_F(RouteScene, ColliderThatIsNotThePlayerStartsNothing) {
  Stop stop = add_stop(30.0f, true);
  start_level();
  GameObject& traffic = add_traffic_car("Traffic", {0.0f, 0.0f, 50.0f});
  // Lets the car settle outside first, so that moving it counts as entering the zone.
  game().frames(3);
  traffic.transform().set_position(stop.trigger->transform().position());
  game().frames(30);
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_EQ(stop.logic->pending_invokes(), 0);
  EXPECT_TRUE(marker_shown(stop.trigger));
}

TEST_F(RouteScene, EnablePassengersStartsEveryActiveWaitingPassengerAndStopsAtAnIncompleteOne) {
  Stop a = add_stop(30.0f, true);
  Stop b = add_stop(60.0f, true);
  Stop c = add_stop(90.0f, true);
  GameObject& odd = object("OddOne");  // tagged, but with no clip player
  odd.tag = "station1";
  start_level();
  // Hidden only after start_level, because a stop shows its waiting passengers in its first frame.
  b.waiting->set_active(false);
  a.logic->EnablePassengers();
  EXPECT_TRUE(walking(a));   // another stop's passengers walk too
  EXPECT_FALSE(walking(b));  // inactive ones are not found
  EXPECT_TRUE(walking(c));
  b.waiting->set_active(true);
  // The second call reaches this walker because it was created before the incomplete object.
  a.logic->EnablePassengers();
  EXPECT_TRUE(walking(b));

  Stop d = add_stop(120.0f, true);
  a.logic->EnablePassengers();
  EXPECT_FALSE(walking(d));  // made after the incomplete one, so never reached
}

TEST_F(RouteScene, PassengerFacesItsDestinationAndStopsExactlyOnIt) {
  GameObject& goal = object("Goal");
  goal.transform().set_position({10.0f, 2.0f, 0.0f});
  GameObject& walker = object("Walker");
  auto& p = walker.add_component<Passengers>();
  p.des = &goal;
  game().frames(30);  // half a second at 2.6 units per second
  // Half a second covers 1.3 units along (10, 2, 0), whose length is the square root of 104, so x
  // grows by about 1.275.
  EXPECT_NEAR(walker.transform().position().x, 1.3f * 10.0f / std::sqrt(104.0f), 1e-3f);
  const glm::vec3 facing = walker.transform().forward();
  EXPECT_NEAR(glm::dot(facing, glm::normalize(glm::vec3(10, 2, 0))), 1.0f, 1e-4f);  // tilted up too
  // The 8.9 units left take about 3.4 s, so ten seconds would reveal an overshoot or jitter around
  // the goal.
  game().frames(600);
  EXPECT_EQ(walker.transform().position(), goal.transform().position());
  EXPECT_EQ(Passengers::instance.get(), &p);
}

TEST_F(RouteScene, StopRegistersBeforeItsFirstFrameAndShowsItsWaitingPassengers) {
  Stop stop = add_stop(30.0f, true);
  stop.waiting->set_active(false);
  EXPECT_EQ(pick_drop_point::instance, nullptr);
  // Registration waits for this frame rather than happening in add_component, which lets add_stop
  // fill the stop's fields afterwards.
  game().frame(kFrame);
  EXPECT_EQ(pick_drop_point::instance.get(), stop.logic);
  EXPECT_TRUE(stop.waiting->active_self());
}

}  // namespace
}  // namespace route_test
