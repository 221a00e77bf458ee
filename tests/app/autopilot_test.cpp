/*
 * Checks the autopilot without a running game: routes come from JSON written to a temporary file
 * or are built in place, and the bus is a hand-made view. A call to drive() takes one view and a
 * time step and returns pedals and steering for that moment. The pilot keeps its place on the
 * route between calls, so in tests that call it several times the order of the calls matters.
 */
#include "app/autopilot.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using busway::BusView;
using busway::Gear;
using busway::Leg;
using busway::LegEnd;

const std::vector<glm::vec2> kLShape = {{0, 0}, {0, 100}, {50, 100}};

TEST(Autopilot, LooksAheadAlongTheRouteAndRoundsCorners) {
  // The position is first moved to the nearest point of the line, and the 14 is then measured
  // along it: 10 + 14 = 24. From (1, 95) it starts at (0, 95), uses 5 to reach the corner and has
  // 9 left for the next stretch, giving (9, 100). From (48, 100) only 2 remain, so the result
  // stops at the last point.
  glm::vec2 ahead = busway::look_ahead(kLShape, {0, 10}, 14);
  EXPECT_NEAR(ahead.x, 0.0f, 1e-4);
  EXPECT_NEAR(ahead.y, 24.0f, 1e-4);
  ahead = busway::look_ahead(kLShape, {1, 95}, 14);  // off the line, just before the corner
  EXPECT_NEAR(ahead.x, 9.0f, 1e-4);
  EXPECT_NEAR(ahead.y, 100.0f, 1e-4);
  EXPECT_EQ(busway::look_ahead(kLShape, {48, 100}, 14), glm::vec2(50, 100)) << "the end holds";
}

std::string write_route(const std::string& name, const std::string& text) {
  const std::string file = testing::TempDir() + "/" + name;
  std::ofstream(file) << text;
  return file;
}

TEST(Autopilot, ABadRouteFileNamesTheFileLegAndField) {
  struct Case {
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {R"({"legs": [{"points": [[0, 0], ["x", 1]]}]})", ": legs[0].points"},
      {R"({"legs": [{"points": [[0, 0], [0, 9]]}, {"points": [[0, 9]]}]})", ": legs[1].points"},
      {R"({"legs": [{"points": [[0, 0], [0, 9]], "gear": "sideways"}]})", ": legs[0].gear"},
      {R"({"legs": [{"points": [[0, 0], [0, 9]], "then": "fly"}]})", ": legs[0].then"},
      {R"({"waypoints": [[0, 0], [0, 9]]})", ": legs"},
  };
  for (const Case& c : cases) {
    const std::string file = write_route("bad_route.json", c.text);
    try {
      busway::load_route(file);
      ADD_FAILURE() << "loaded " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(file + c.field), std::string::npos) << e.what();
    }
  }
}

TEST(Autopilot, LegsTakeTheRouteDefaultsUnlessTheySetTheirOwn) {
  const auto file = write_route("route.json", R"({"cruise_kmh": 40, "slow_kmh": 10, "legs": [
      {"points": [[0, 0], [0, 50]], "then": "refuel"},
      {"points": [[0, 50], [0, 20]], "gear": "reverse", "cruise_kmh": 8, "checkpoints": [[0, 30]]}]})");
  const busway::Route r = busway::load_route(file);
  ASSERT_EQ(r.legs.size(), 2u);
  EXPECT_EQ(r.legs[0].cruise_kmh, 40.0f);
  EXPECT_EQ(r.legs[0].then, LegEnd::refuel);
  EXPECT_EQ(r.legs[1].gear, Gear::reverse);
  EXPECT_EQ(r.legs[1].cruise_kmh, 8.0f);
  EXPECT_EQ(r.legs[1].slow_kmh, 10.0f);
  EXPECT_EQ(r.legs[1].checkpoints.size(), 1u);
}

Leg leg(Gear gear, std::vector<glm::vec2> points, LegEnd then = LegEnd::drive_on) {
  Leg l;
  l.gear = gear;
  l.points = std::move(points);
  l.then = then;
  return l;
}

// Speed has no sign, even when backing up; the direction is in gear, where these tests use 1 for
// drive and -1 for reverse. The second coordinate of the position is the world's z, and a fuel of
// 1 is a full gauge.
BusView bus_at(glm::vec2 p, float speed, int gear, float fuel = 1.0f) {
  BusView b;
  b.position = p;  // nose along +z
  b.speed_kmh = speed;
  b.gear = gear;
  b.fuel = fuel;
  return b;
}

TEST(Autopilot, PressesThePedalsTheGearboxExpects) {
  // Ahead along +z in drive; backing down -z in reverse.
  const Leg ahead = leg(Gear::forward, {{0, 0}, {0, 100}});
  const Leg back = leg(Gear::reverse, {{0, 0}, {0, -100}});
  struct Case {
    const char* what;
    Leg leg;
    BusView bus;
    float throttle, brake;
  };
  // In reverse the pedals swap their work: the brake pedal drives back and the accelerator slows
  // the bus. So a forward leg asks for throttle 1 both at a standstill and when rolling back at 5,
  // and a reverse leg asks for brake 1 first to stop, then to select reverse, then to move.
  const Case cases[] = {
      {"drives off in drive", ahead, bus_at({0, 0}, 0, 1), 1, 0},
      {"at a standstill in reverse, the accelerator selects drive", ahead, bus_at({0, 0}, 0, -1), 1,
       0},
      {"rolling back in reverse, the accelerator brakes", ahead, bus_at({0, 0}, 5, -1), 1, 0},
      {"too fast in drive, it brakes", ahead, bus_at({0, 0}, 60, 1), 0, 1},
      {"rolling forward, it brakes before backing up", back, bus_at({0, 0}, 12, 1), 0, 1},
      {"at a standstill, the brake pedal selects reverse", back, bus_at({0, 0}, 0, 1), 0, 1},
      {"in reverse, the brake pedal drives back", back, bus_at({0, -5}, 3, -1), 0, 1},
      {"too fast in reverse, the accelerator brakes", back, bus_at({0, -5}, 45, -1), 1, 0},
  };
  for (const Case& c : cases) {
    busway::Autopilot pilot(busway::Route{0, 0, {c.leg, leg(Gear::forward, {{0, 0}, {9, 9}})}});
    const busway::Controls out = pilot.drive(c.bus, 1.0f / 60);
    EXPECT_EQ(out.throttle, c.throttle) << c.what;
    EXPECT_EQ(out.brake, c.brake) << c.what;
  }
}

TEST(Autopilot, BackingUpTurnsTheWheelTheWayTheTailShouldGo) {
  // As a driver reverses: the wheel turned right swings the tail to the right.
  for (float side : {1.0f, -1.0f}) {
    busway::Autopilot forward({0, 0, {leg(Gear::forward, {{0, 0}, {10 * side, 20}})}});
    busway::Autopilot reverse({0, 0, {leg(Gear::reverse, {{0, 0}, {10 * side, -20}})}});
    // Multiplying by side turns both directions into one check: a target at x = -10 must give a
    // negative steer, which makes the product positive.
    EXPECT_GT(forward.drive(bus_at({0, 0}, 10, 1), 0.1f).steer * side, 0.0f) << side;
    EXPECT_GT(reverse.drive(bus_at({0, 0}, 3, -1), 0.1f).steer * side, 0.0f) << side;
  }
}

TEST(Autopilot, WaitsAtAFuelPointUntilTheGaugeIsFull) {
  busway::Autopilot pilot({0,
                           0,
                           {leg(Gear::forward, {{0, 0}, {0, 50}}, LegEnd::refuel),
                            leg(Gear::forward, {{0, 50}, {0, 200}})}});
  busway::Controls c = pilot.drive(bus_at({0, 48}, 0, 1, 0.4f), 0.1f);
  EXPECT_EQ(pilot.leg(), 0u);
  EXPECT_EQ(c.throttle, 0.0f);
  EXPECT_EQ(c.brake, 0.0f) << "the brake held at a standstill would select reverse";
  // This call sees the full gauge and moves on to leg 1; the pedals are checked on the call after
  // it.
  pilot.drive(bus_at({0, 48}, 0, 1, 1.0f), 0.1f);
  EXPECT_EQ(pilot.leg(), 1u);
  c = pilot.drive(bus_at({0, 48}, 0, 1, 1.0f), 0.1f);
  EXPECT_EQ(c.throttle, 1.0f) << "full, it drives on";
}

TEST(Autopilot, DrivesIntoThePaintGarageAndStaysThereOnceItHoldsTheBus) {
  busway::Autopilot pilot({0, 0, {leg(Gear::forward, {{0, 0}, {0, 50}}, LegEnd::paint)}});
  // A bus frozen at the start, 50 from the garage, must not be taken as held by it, or the pilot
  // would not drive off.
  BusView at_start = bus_at({0, 0}, 0, 1);
  at_start.frozen = true;  // held until the instruction panel goes
  pilot.drive(at_start, 0.1f);
  EXPECT_EQ(pilot.drive(bus_at({0, 0}, 0, 1), 0.1f).throttle, 1.0f) << "drives off";
  EXPECT_EQ(pilot.drive(bus_at({0, 46}, 8, 1), 0.1f).throttle, 1.0f)
      << "within arriving distance it still drives on until the garage has the bus";
  // Being frozen near the end of the leg tells the pilot that the garage has the bus. It has to
  // remember this, since the views that follow are no longer frozen.
  BusView held = bus_at({0, 47}, 0, 1);
  held.frozen = true;
  pilot.drive(held, 0.1f);
  for (float speed : {0.0f, 5.0f}) {
    // Released while its paint is chosen, the bus is kept standing.
    const busway::Controls c = pilot.drive(bus_at({0, 47}, speed, 1), 0.1f);
    EXPECT_EQ(c.throttle, 0.0f) << speed;
    EXPECT_EQ(c.brake, speed > 1.0f ? 1.0f : 0.0f) << speed;
  }
  EXPECT_FALSE(pilot.finished()) << "the level ends there, not the route";
}

TEST(Autopilot, CountsTheCheckpointsItMissed) {
  Leg course = leg(Gear::forward, {{0, 0}, {0, 100}});
  course.checkpoints = {{0, 30}, {20, 60}};
  busway::Autopilot pilot({4, 0, {course}});
  // The test moves the bus itself, 1 per call, whatever the speed and time step say. It passes
  // right over (0, 30) but comes no nearer than 20 to (20, 60), so one of the two is missed.
  for (float z = 0; z <= 100; z += 1) pilot.drive(bus_at({0, z}, 20, 1), 0.05f);
  EXPECT_EQ(pilot.checkpoints_total(), 2);
  EXPECT_EQ(pilot.checkpoints_missed(), 1);
}

}  // namespace
