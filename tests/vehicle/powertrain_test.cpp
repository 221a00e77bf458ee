/*
 * Feeds torque_share and Powertrain chosen inputs with a fixed time step, so no physics world is
 * needed. The curve tests run from a table; the others pass pedals, fuel and road speed to update
 * and check gear, engine speed, drive force and brake. A Powertrain carries state from one update
 * to the next, so a test reuses one object to follow a sequence and takes separate objects where
 * cases must not affect each other.
 */
#include "vehicle/powertrain.h"

#include <gtest/gtest.h>

#include <string>

namespace vehicle {
namespace {

constexpr float kDt = 0.02f;
constexpr float kRadius = 0.5f;

struct CurveCase {
  float rpm;
  float share;
};

class TorqueCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(TorqueCurve, IsLinearBetweenPointsAndFlatBeyondThem) {
  // At 2750 rpm the point lies three quarters of the way from 2000 to 3000, so the share is 1.0 -
  // 0.75 * 0.8 = 0.4.
  const std::vector<glm::vec2> curve{{1000.0f, 0.5f}, {2000.0f, 1.0f}, {3000.0f, 0.2f}};
  EXPECT_NEAR(torque_share(curve, GetParam().rpm), GetParam().share, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Points, TorqueCurve,
                         ::testing::Values(CurveCase{500.0f, 0.5f}, CurveCase{1000.0f, 0.5f},
                                           CurveCase{1500.0f, 0.75f}, CurveCase{2000.0f, 1.0f},
                                           CurveCase{2750.0f, 0.4f}, CurveCase{4000.0f, 0.2f}),
                         [](const auto& info) {
                           // GoogleTest names allow only letters, digits and underscores, so the
                           // cast drops the decimals; two cases with the same whole rpm would
                           // clash.
                           return "rpm_" + std::to_string(static_cast<int>(info.param.rpm));
                         });

TEST(TorqueCurve, AnEmptyCurveGivesTheFullTorque) {
  EXPECT_EQ(torque_share({}, 1234.0f), 1.0f);
}

// Runs the powertrain for `seconds` at a fixed road speed.
WheelDemand hold(Powertrain& p, const PowertrainTuning& t, Pedals pedals, float speed,
                 float seconds, float fuel = 1.0f) {
  WheelDemand d;
  // Adding 0.5 rounds to the nearest step count; 0.1 / 0.02 could otherwise land just under 5 and
  // be cut to 4.
  for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i)
    d = p.update(t, pedals, fuel, speed, kRadius, kDt);
  return d;
}

TEST(Powertrain, ShiftsUpAsTheBusSpeedsUpAndBackDownAsItSlows) {
  PowertrainTuning t;
  Powertrain p;
  int last = p.gear();
  for (float v = 0.0f; v < 27.0f; v += 0.05f) {
    p.update(t, {1.0f, 0.0f}, 1.0f, v, kRadius, kDt);
    EXPECT_GE(p.gear(), last);
    EXPECT_LE(p.rpm(), t.max_rpm);
    last = p.gear();
  }
  // Forward gears count from 1, so the number of ratios is also the top gear.
  EXPECT_EQ(last, static_cast<int>(t.gear_ratios.size()));
  for (float v = 27.0f; v > 1.0f; v -= 0.05f) p.update(t, {}, 1.0f, v, kRadius, kDt);
  EXPECT_EQ(p.gear(), 1);
}

TEST(Powertrain, FuelScalesTheDriveForceAndNoFuelGivesNone) {
  PowertrainTuning t;
  Powertrain full, half, empty;
  const float f1 = hold(full, t, {1.0f, 0.0f}, 5.0f, 0.1f, 1.0f).drive_force;
  EXPECT_GT(f1, 1000.0f);
  EXPECT_NEAR(hold(half, t, {1.0f, 0.0f}, 5.0f, 0.1f, 0.5f).drive_force, f1 * 0.5f, 1e-2f);
  const WheelDemand none = hold(empty, t, {1.0f, 0.0f}, 5.0f, 0.1f, 0.0f);
  EXPECT_EQ(none.drive_force, 0.0f);
  EXPECT_EQ(none.brake, 0.0f);  // a starved engine coasts, it does not brake
}

TEST(Powertrain, NoDriveForceAtTopSpeed) {
  PowertrainTuning t;
  Powertrain p;
  // top_speed is in km/h while update takes m/s, hence the division by 3.6.
  EXPECT_EQ(hold(p, t, {1.0f, 0.0f}, t.top_speed / 3.6f, 1.0f).drive_force, 0.0f);
  EXPECT_GT(hold(p, t, {1.0f, 0.0f}, t.top_speed * 0.9f / 3.6f, 1.0f).drive_force, 0.0f);
}

TEST(Powertrain, ReverseNeedsTheBrakeHeldAtAStandstillForTheDelay) {
  PowertrainTuning t;
  Powertrain p;
  // Rolling: the brake only brakes, however long it is held.
  EXPECT_EQ(hold(p, t, {0.0f, 1.0f}, 3.0f, 2.0f).brake, 1.0f);
  EXPECT_EQ(p.gear(), 1);
  // Stopped, just short of the delay: still held in drive.
  WheelDemand d = hold(p, t, {0.0f, 1.0f}, 0.0f, t.reverse_delay - 2 * kDt);
  EXPECT_EQ(p.gear(), 1);
  EXPECT_EQ(d.drive_force, 0.0f);
  EXPECT_EQ(d.brake, 1.0f);
  // Then the brake pedal drives backwards and the accelerator brakes.
  d = hold(p, t, {0.0f, 1.0f}, 0.0f, 4 * kDt);
  EXPECT_EQ(p.gear(), -1);
  EXPECT_LT(d.drive_force, 0.0f);
  // Negative speed means rolling backwards, where the pedals stay swapped until the bus stops.
  d = hold(p, t, {1.0f, 0.0f}, -2.0f, 0.5f);
  EXPECT_EQ(p.gear(), -1);
  EXPECT_EQ(d.drive_force, 0.0f);
  EXPECT_EQ(d.brake, 1.0f);
  // Stopped with the accelerator held: drive again.
  d = hold(p, t, {1.0f, 0.0f}, 0.0f, t.reverse_delay + 2 * kDt);
  EXPECT_EQ(p.gear(), 1);
  EXPECT_GT(d.drive_force, 0.0f);
}

TEST(Powertrain, WithoutPedalsAStoppedBusIsHeldAndAMovingOneCoasts) {
  PowertrainTuning t;
  Powertrain p;
  EXPECT_EQ(hold(p, t, {}, 0.0f, 0.1f).brake, 1.0f);
  const WheelDemand coasting = hold(p, t, {}, 10.0f, 0.1f);
  EXPECT_EQ(coasting.brake, t.coast_brake);
  EXPECT_EQ(coasting.drive_force, 0.0f);
}

}  // namespace
}  // namespace vehicle
