#include "app/autopilot.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

busway::Route l_shaped() {
  busway::Route r;
  r.waypoints = {{0, 0}, {0, 100}, {50, 100}};
  return r;
}

TEST(Autopilot, LooksAheadAlongTheRouteAndRoundsCorners) {
  busway::Autopilot pilot(l_shaped());
  glm::vec2 ahead = pilot.look_ahead({0, 10}, 14);
  EXPECT_NEAR(ahead.x, 0.0f, 1e-4);
  EXPECT_NEAR(ahead.y, 24.0f, 1e-4);
  ahead = pilot.look_ahead({1, 95}, 14);  // off the line, just before the corner
  EXPECT_NEAR(ahead.x, 9.0f, 1e-4);
  EXPECT_NEAR(ahead.y, 100.0f, 1e-4);
  EXPECT_EQ(pilot.look_ahead({48, 100}, 14), glm::vec2(50, 100)) << "the end holds";
}

TEST(Autopilot, ARouteFileWithoutWaypointsNamesTheFileAndField) {
  const std::string file = testing::TempDir() + "/bad_route.json";
  std::ofstream(file) << R"({"mode": 0, "waypoints": [[0, 0], ["x", 1]], "slow_near": []})";
  try {
    busway::load_route(file);
    FAIL() << "a bad point loaded";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(file + ": waypoints"), std::string::npos) << e.what();
  }
}

}  // namespace
