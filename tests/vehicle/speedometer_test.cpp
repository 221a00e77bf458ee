// The dashboard speedometer reads the bus the player drives.
#include "vehicle/speedometer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/vehicle/drive_scene.h"

namespace {

// Builds a speedometer with its text and needle in the engine's current scene, so the scene under
// test must be in place first. The pointers are non-owning views of components the scene holds.
struct Dashboard {
  Dashboard() {
    engine::Scene& scene = engine::Engine::get().scene();
    engine::GameObject& object = scene.create_object("Speedometer");
    readout = &scene.create_object("Readout").add_component<engine::Text>();
    needle = &scene.create_object("Needle").add_component<engine::Image>();
    needle->type = engine::ImageType::filled;
    needle->fill_method = engine::FillMethod::radial360;
    auto& meter = object.add_component<vehicle::Speedometer>();
    meter.readout.reset(readout);
    meter.needle.reset(needle);
  }
  engine::Text* readout;
  engine::Image* needle;
};

TEST(Speedometer, ShowsTheActiveBussSpeedInWholeKmhAndAsAShareOfItsTopSpeed) {
  vehicle_test::DriveScene drive;
  Dashboard dash;
  vehicle_test::DriveScene::run(0.5f);
  EXPECT_EQ(dash.readout->text, "0");
  EXPECT_FLOAT_EQ(dash.needle->fill_amount(), 0.0f);

  vehicle_test::DriveScene::pedals(1.0f, 0.0f, 0.0f);
  // Stops the test if 30 km/h is not reached within the limit, since the comparisons below need a
  // bus that is really moving.
  ASSERT_LT(drive.run_until_faster_than(30.0f, 20.0f), 20.0f);
  engine::Engine::get().frame(1.0 / vehicle_test::kFps);
  const float speed = drive.car->speed();
  EXPECT_NEAR(std::stoi(dash.readout->text), speed, 1.0f);
  // Top speed fills three quarters of the circle, so half of top speed would give 0.375.
  EXPECT_NEAR(dash.needle->fill_amount(), 0.75f * speed / drive.car->top_speed, 0.01f);
}

TEST(Speedometer, ReadsZeroWithNoBusOnTheRoad) {
  engine::Engine::reset();
  Dashboard dash;
  // A stale value proves that the meter itself writes the zero.
  dash.readout->text = "88";
  engine::Engine::get().frames(1);
  EXPECT_EQ(dash.readout->text, "0");
  EXPECT_FLOAT_EQ(dash.needle->fill_amount(), 0.0f);
}

}  // namespace
