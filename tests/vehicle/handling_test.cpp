// How the bus handles: grip that depends on the ground and the tyres shown,
// limited cornering, a slow reverse, body roll, and rebounds off what it hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/vehicle/drive_scene.h"
#include "vehicle/tyre_model.h"

namespace {

using vehicle_test::DriveScene;
using vehicle_test::kFps;

constexpr float kG = 9.81f;

TEST(TyreCurve, GripBuildsUpWithSlipToItsPeakThenFallsToTheSlide) {
  const vehicle::TyreCurve curve;
  EXPECT_EQ(vehicle::grip_share(curve, 0.0f), 0.0f);
  EXPECT_NEAR(vehicle::grip_share(curve, curve.peak_slip * 0.5f), 0.5f, 1e-5f);
  EXPECT_NEAR(vehicle::grip_share(curve, -curve.peak_slip), 1.0f, 1e-5f);
  const float between = vehicle::grip_share(curve, (curve.peak_slip + curve.slide_slip) * 0.5f);
  EXPECT_LT(between, 1.0f);
  EXPECT_GT(between, curve.slide_share);
  EXPECT_NEAR(vehicle::grip_share(curve, 1.2f), curve.slide_share, 1e-5f);
}

TEST(TyreCurve, SurfacesAreKnownByName) {
  EXPECT_EQ(vehicle::surface_named("ice"), vehicle::Surface::ice);
  EXPECT_EQ(vehicle::surface_named("sand"), vehicle::Surface::sand);
  EXPECT_FALSE(vehicle::surface_named("Ice").has_value());
}

// Drives straight up to kmh, then brakes hard; metres from the brake to the stop.
float stop_distance(DriveScene& s, float kmh) {
  s.pedals(1.0f, 0.0f, 0.0f);
  if (s.run_until_faster_than(kmh, 90.0f) > 90.0f) return -1.0f;
  const glm::vec3 from = s.position();
  s.pedals(0.0f, 1.0f, 0.0f);
  s.run_until_slower_than(0.5f, 60.0f);
  return glm::distance(s.position(), from);
}

// Holds full lock at kmh (the throttle keeps the speed) and returns the mean
// lateral acceleration in g over the last two seconds of six.
float full_lock_g(DriveScene& s, float kmh, float steer = 1.0f) {
  s.pedals(1.0f, 0.0f, 0.0f);
  s.run_until_faster_than(kmh, 90.0f);
  glm::vec3 last = s.body->velocity();
  float sum = 0.0f;
  for (int frame = 0; frame < 6 * kFps; ++frame) {
    const float error = kmh - s.car->speed();
    s.pedals(std::clamp(error * 0.3f, 0.0f, 1.0f), 0.0f, steer);
    s.run(1.0f / kFps);
    const glm::vec3 v = s.body->velocity();
    const glm::vec2 heading = glm::normalize(glm::vec2(v.x, v.z));
    const glm::vec3 dv = (v - last) * static_cast<float>(kFps);
    last = v;
    if (frame >= 4 * kFps) sum += std::abs(dv.x * heading.y - dv.z * heading.x);
  }
  return sum / (2.0f * kFps) / kG;
}

struct SurfaceCase {
  const char* surface;
  float shortest_stop;  // m from 50 km/h
  float longest_stop;
  float least_g;  // in a full-lock turn at 45 km/h
  float most_g;
};

class OnSurface : public ::testing::TestWithParam<SurfaceCase> {};

INSTANTIATE_TEST_SUITE_P(Surfaces, OnSurface,
                         ::testing::Values(SurfaceCase{"asphalt", 12.0f, 25.0f, 0.4f, 0.62f},
                                           SurfaceCase{"snow", 30.0f, 60.0f, 0.1f, 0.3f},
                                           SurfaceCase{"ice", 75.0f, 150.0f, 0.02f, 0.12f}),
                         [](const auto& info) { return std::string(info.param.surface); });

TEST_P(OnSurface, StopsAndCornersWithinTheGripOfTheGround) {
  const SurfaceCase c = GetParam();
  {
    DriveScene s("bus1", c.surface);
    const float stop = stop_distance(s, 50.0f);
    EXPECT_GE(stop, c.shortest_stop);
    EXPECT_LE(stop, c.longest_stop);
  }
  DriveScene s("bus1", c.surface);
  const float g = full_lock_g(s, 45.0f);
  EXPECT_GE(g, c.least_g);
  EXPECT_LE(g, c.most_g);
}

TEST(Handling, PullsAwayLikeABusAndReversesSlowly) {
  DriveScene s;
  s.run(1.0f);
  s.pedals(1.0f, 0.0f, 0.0f);
  const float to_50 = s.run_until_faster_than(50.0f, 30.0f);
  EXPECT_GE(to_50, 10.0f);
  EXPECT_LE(to_50, 16.0f);
  s.run(40.0f);
  EXPECT_GT(s.car->speed(), 74.0f);
  EXPECT_LT(s.car->speed(), 86.0f);

  DriveScene back;
  back.run(1.0f);
  back.pedals(0.0f, 1.0f, 0.0f);
  float fastest = 0.0f;
  for (int frame = 0; frame < 10 * kFps; ++frame) {
    back.run(1.0f / kFps);
    fastest = std::max(fastest, -back.car->forward_speed() * 3.6f);
  }
  EXPECT_GT(fastest, 8.0f);
  EXPECT_LT(fastest, 10.5f);
}

// The bus's second tyre set grips ice better: showing it, as a water zone
// does, shortens the stop there.
TEST(Handling, ShowingTheIceTyresShortensTheStopOnIce) {
  DriveScene plain("bus1", "ice");
  const float on_road_tyres = stop_distance(plain, 30.0f);
  DriveScene swapped("bus1", "ice");
  swapped.bus->transform().find("road_tyres")->game_object().set_active(false);
  swapped.bus->transform().find("water_tyres")->game_object().set_active(true);
  const float on_ice_tyres = stop_distance(swapped, 30.0f);
  ASSERT_GT(on_road_tyres, 0.0f);
  EXPECT_LT(on_ice_tyres, on_road_tyres * 0.6f);
}

TEST(Handling, AnIcePatchLaidOnTheRoadLengthensTheStop) {
  DriveScene clear;
  const float dry = stop_distance(clear, 40.0f);
  DriveScene s;
  engine::GameObject& patch = engine::Engine::get().scene().create_object("ice_patch");
  patch.transform().set_position({0.0f, 0.01f, 300.0f});
  patch.add_component<engine::BoxCollider>().size = {40.0f, 0.02f, 600.0f};
  patch.add_component<vehicle::GroundSurface>().surface = "ice";
  EXPECT_GT(stop_distance(s, 40.0f), dry * 3.0f);
}

TEST(Handling, LeansOutOfATurnWithoutLiftingAWheel) {
  DriveScene s;
  full_lock_g(s, 35.0f, 0.6f);
  const float roll = glm::degrees(std::asin(s.bus->transform().right().y));
  EXPECT_GT(roll, 1.0f);  // turning right, the right side rises
  EXPECT_LT(roll, 7.0f);
  for (int w = 0; w < s.car->wheel_count(); ++w) EXPECT_TRUE(s.car->wheel_on_ground(w)) << w;
}

// A bus whose weight sits high, as a double-decker's does, goes over in a
// turn that the city bus takes leaning.
// The double-decker's weight acts high up: a full-lock turn that the city bus takes
// sliding tips it over, while a slower one it still takes on its wheels.
TEST(Handling, TheDoubleDeckerTipsInAFastTurnTheCityBusTakesOnItsWheels) {
  DriveScene city;
  full_lock_g(city, 45.0f);
  EXPECT_GT(city.bus->transform().up().y, 0.9f);

  DriveScene slow("bus5");
  full_lock_g(slow, 30.0f);
  EXPECT_GT(slow.bus->transform().up().y, 0.9f);

  DriveScene fast("bus5");
  full_lock_g(fast, 45.0f);
  EXPECT_LT(fast.bus->transform().up().y, 0.5f);
}

TEST(Handling, AHardHitThrowsTheBusBackOffAWall) {
  DriveScene s;
  engine::GameObject& wall = engine::Engine::get().scene().create_object("wall");
  wall.transform().set_position({0.0f, 2.0f, 70.0f});
  wall.add_component<engine::BoxCollider>().size = {30.0f, 4.0f, 1.0f};
  s.pedals(1.0f, 0.0f, 0.0f);
  ASSERT_LE(s.run_until_faster_than(40.0f, 20.0f), 20.0f);
  s.pedals(0.0f, 0.0f, 0.0f);
  float most_back = 0.0f;
  for (int frame = 0; frame < 6 * kFps; ++frame) {
    s.run(1.0f / kFps);
    most_back = std::min(most_back, s.car->forward_speed());
  }
  EXPECT_LT(most_back, -1.5f);
  EXPECT_LT(s.position().z + 6.0f, 69.5f);  // the nose stays on its side of the wall
}

}  // namespace
