/*
 * Drives bus prefabs through the input actions and checks standing, accelerating, braking,
 * steering, fuel, reversing, wheel objects, sounds and who gets the input. A DriveScene resets the
 * engine and puts a bus on flat ground; a test sets the pedals, which stay set until they are
 * written again, and advances time with run or the run_until helpers. Those helpers return limit +
 * 1 when the speed is not reached, so comparing their result with the limit catches a timeout.
 * speed() is compared in km/h, forward_speed() in m/s with a sign.
 */
#include "vehicle/car_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "engine/audio/audio_source.h"
#include "tests/vehicle/drive_scene.h"

namespace {

using engine::Action;
using engine::Input;
using vehicle_test::DriveScene;
using vehicle_test::kFps;

// The same behaviour from every shipped bus.
class EachBus : public ::testing::TestWithParam<const char*> {
 protected:
  DriveScene s{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Prefabs, EachBus, ::testing::Values("bus1", "bus2", "bus3"),
                         [](const auto& info) { return std::string(info.param); });

// The first second lets the suspension settle; only then is the height sampled, frame by frame for
// 120 frames, so that a small remaining bounce shows up as a gap between low and high.
TEST_P(EachBus, StandsLevelOnAllItsWheelsWithoutBouncing) {
  s.run(1.0f);
  float low = 1e9f, high = -1e9f;
  for (int frame = 0; frame < 2 * kFps; ++frame) {
    s.run(1.0f / kFps);
    low = std::min(low, s.position().y);
    high = std::max(high, s.position().y);
  }
  EXPECT_LT(high - low, 0.002f);
  // The suspension is set so the bus stands as it was modelled, neither bottomed out nor lifted.
  EXPECT_NEAR(s.position().y, 0.0f, 0.01f);
  // Rounding can leave up().y slightly above 1, where acos returns NaN; the min keeps the angle
  // defined.
  const float tilt = glm::degrees(std::acos(std::min(1.0f, s.bus->transform().up().y)));
  EXPECT_LT(tilt, 0.2f);
  // Without this check a bus that had no wheels would pass the loop below.
  ASSERT_GE(s.car->wheel_count(), 4);
  for (int w = 0; w < s.car->wheel_count(); ++w) EXPECT_TRUE(s.car->wheel_on_ground(w)) << w;
  EXPECT_LT(s.car->speed(), 0.1f);
}

TEST_P(EachBus, FullThrottlePasses30KmhWithinTenSecondsAndKeepsAccelerating) {
  s.run(1.0f);
  s.pedals(1.0f, 0.0f, 0.0f);
  const float took = s.run_until_faster_than(30.0f, 10.0f);
  EXPECT_LE(took, 10.0f);
  // Runs out the rest of the ten seconds, for example 3.5 s more after a time of 6.5 s, so at_ten
  // is measured at the same moment for a quick bus and a slow one.
  s.run(10.0f - took);
  const float at_ten = s.car->speed();
  s.run(5.0f);
  EXPECT_GT(s.car->speed(), at_ten + 5.0f);
  EXPECT_GT(s.car->forward_speed(), 0.0f);
  EXPECT_GT(s.car->gear(), 1);
}

TEST_P(EachBus, TheBrakeStopsItAndTheStoppedBusStaysPut) {
  s.pedals(1.0f, 0.0f, 0.0f);
  ASSERT_LE(s.run_until_faster_than(50.0f, 20.0f), 20.0f);
  s.pedals(0.0f, 1.0f, 0.0f);
  EXPECT_LT(s.run_until_slower_than(1.0f, 6.0f), 6.0f);
  s.pedals(0.0f, 0.0f, 0.0f);
  // Half a second for the last of the braking motion to die away before the resting place is
  // recorded; the 5 cm limit then measures creep with all pedals released.
  s.run(0.5f);
  const glm::vec3 stopped_at = s.position();
  s.run(3.0f);
  EXPECT_LT(glm::distance(s.position(), stopped_at), 0.05f);
  EXPECT_LT(s.car->speed(), 0.5f);
}

TEST_P(EachBus, FrozenItHoldsPerfectlyStillWithTheThrottleHeldAndDrivesOnWhenReleased) {
  s.pedals(1.0f, 0.0f, 0.5f);
  ASSERT_LE(s.run_until_faster_than(40.0f, 20.0f), 20.0f);
  s.body->set_kinematic(true);
  const glm::vec3 at = s.position();
  const glm::quat facing = s.bus->transform().rotation();
  for (int frame = 0; frame < 2 * kFps; ++frame) {
    s.run(1.0f / kFps);
    // Compared exactly and in every frame, since a tolerance or a single check at the end would
    // let jitter through.
    ASSERT_EQ(s.position(), at) << "frame " << frame;
    ASSERT_EQ(s.bus->transform().rotation(), facing) << "frame " << frame;
  }
  EXPECT_EQ(s.car->speed(), 0.0f);
  s.body->set_kinematic(false);
  s.run(0.5f);
  // At 40 km/h the bus covers about 5.5 m in half a second. Passing 3 m and 30 km/h so soon means
  // the speed from before the freeze is carried on, not built up again from rest.
  EXPECT_GT(glm::distance(s.position(), at), 3.0f);
  EXPECT_GT(s.car->speed(), 30.0f);
}

// Steering right (positive) turns the nose towards +x, left towards -x.
class Steering : public ::testing::TestWithParam<std::tuple<const char*, float>> {
 protected:
  DriveScene s{std::get<0>(GetParam())};
};

// Combine pairs three prefabs with two directions, giving six tests with names such as bus1_left.
INSTANTIATE_TEST_SUITE_P(Prefabs, Steering,
                         ::testing::Combine(::testing::Values("bus1", "bus2", "bus3"),
                                            ::testing::Values(-1.0f, 1.0f)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) > 0 ? "_right" : "_left");
                         });

TEST_P(Steering, TurnsTheWayTheInputSays) {
  const float steer = std::get<1>(GetParam());
  s.pedals(1.0f, 0.0f, 0.0f);
  ASSERT_LE(s.run_until_faster_than(25.0f, 10.0f), 10.0f);
  EXPECT_NEAR(s.yaw(), 0.0f, 0.5f);
  const float x = s.position().x;
  s.pedals(0.3f, 0.0f, steer);
  s.run(2.0f);
  // Multiplying by steer folds both directions into one check: a left turn to -40 degrees gives
  // -40 * -1 = 40, which passes, while turning the wrong way gives a negative number.
  EXPECT_GT(s.yaw() * steer, 30.0f);
  EXPECT_GT((s.position().x - x) * steer, 3.0f);
  // Heavy but planted: no wheel leaves the road in the turn.
  for (int w = 0; w < s.car->wheel_count(); ++w) EXPECT_TRUE(s.car->wheel_on_ground(w)) << w;
}

TEST(CarController, WithoutFuelTheThrottleDoesNothingAndRefuellingRestoresIt) {
  DriveScene s;
  s.run(1.0f);
  s.car->fuel_input = 0.0f;
  s.pedals(1.0f, 0.0f, 0.0f);
  const glm::vec3 start = s.position();
  s.run(5.0f);
  EXPECT_LT(s.car->speed(), 0.5f);
  EXPECT_LT(glm::distance(s.position(), start), 0.1f);
  // The throttle is still held from before, so restoring the fuel is the only change that can set
  // the bus moving.
  s.car->fuel_input = 1.0f;
  s.run(3.0f);
  EXPECT_GT(s.car->speed(), 15.0f);
}

TEST(CarController, RunningOutOfFuelWhileDrivingLetsTheBusRollToAStop) {
  DriveScene s;
  s.pedals(1.0f, 0.0f, 0.0f);
  ASSERT_LE(s.run_until_faster_than(50.0f, 20.0f), 20.0f);
  s.car->fuel_input = 0.0f;
  s.run(1.0f);
  const float after_one = s.car->speed();
  EXPECT_LT(after_one, 50.0f);
  s.run(2.0f);
  EXPECT_LT(s.car->speed(), after_one);
}

TEST(CarController, HoldingTheBrakeAtAStandstillReversesAndTheThrottleDrivesForwardAgain) {
  DriveScene s;
  s.run(1.0f);
  s.pedals(0.0f, 1.0f, 0.0f);
  s.run(0.2f);  // a short press only holds the bus
  EXPECT_EQ(s.car->gear(), 1);
  EXPECT_LT(s.car->speed(), 0.1f);
  // Brings the uninterrupted press to 3 s in all, long enough for the brake pedal to change from
  // holding the bus to engaging reverse.
  s.run(2.8f);
  EXPECT_EQ(s.car->gear(), -1);
  EXPECT_LT(s.car->forward_speed(), -2.0f);
  const float z = s.position().z;
  // The accelerator brakes the reversing bus, then drives it forward.
  s.pedals(1.0f, 0.0f, 0.0f);
  s.run(0.5f);
  // Half a second in, the bus is still in reverse gear: the throttle has to take off the backward
  // speed before a forward gear is chosen.
  EXPECT_EQ(s.car->gear(), -1);
  s.run(4.0f);
  EXPECT_GT(s.car->gear(), 0);
  EXPECT_GT(s.car->forward_speed(), 2.0f);
  EXPECT_LT(s.position().z, z + 15.0f);
}

TEST(CarController, TheHandbrakeSlowsTheBusWithTheThrottleStillHeld) {
  DriveScene s;
  s.pedals(1.0f, 0.0f, 0.0f);
  ASSERT_LE(s.run_until_faster_than(40.0f, 20.0f), 20.0f);
  // Written directly because pedals() sets only throttle, brake and steer; the throttle therefore
  // stays at 1 throughout.
  Input::set_action(Action::handbrake, 1.0f);
  EXPECT_LT(s.run_until_slower_than(5.0f, 8.0f), 8.0f);
}

// Degrees the wheel object is turned about the bus's up axis.
float wheel_yaw(const DriveScene& s, const char* path) {
  // Removing the bus's own rotation leaves the wheel's rotation relative to the body, so the
  // result does not depend on the heading. Positive is a turn towards +x, the same sign as a
  // positive steer input. The path must exist, as the result of find is dereferenced unchecked.
  const glm::quat local =
      glm::inverse(s.bus->transform().rotation()) * s.bus->transform().find(path)->rotation();
  const glm::vec3 f = local * glm::vec3(0, 0, 1);
  return glm::degrees(std::atan2(f.x, f.z));
}

TEST(CarController, FrontWheelsSteerWithTheInnerOneFurtherAndLessAtSpeed) {
  DriveScene s;
  s.run(1.0f);
  s.pedals(0.0f, 0.0f, 1.0f);
  s.run(1.0f);
  // In a right turn the right front wheel is the inner one; it follows the tighter circle and so
  // needs the larger angle.
  const float inner = wheel_yaw(s, "road_tyres/wheel_fr");
  const float outer = wheel_yaw(s, "road_tyres/wheel_fl");
  EXPECT_GT(outer, 28.0f);
  EXPECT_GT(inner, outer + 2.0f);
  EXPECT_NEAR(wheel_yaw(s, "road_tyres/wheel_rr"), 0.0f, 0.01f);
  EXPECT_NEAR(wheel_yaw(s, "road_tyres/wheel_rl"), 0.0f, 0.01f);

  // Steering is centred while the bus gains speed, so that 72 km/h is reached on a straight line.
  // Full left lock then has to give only 4 to 10 degrees, against more than 28 for the same wheel
  // at a standstill.
  s.pedals(1.0f, 0.0f, 0.0f);
  ASSERT_LE(s.run_until_faster_than(72.0f, 40.0f), 40.0f);
  s.pedals(1.0f, 0.0f, -1.0f);
  s.run(1.0f);
  EXPECT_LT(wheel_yaw(s, "road_tyres/wheel_fl"), -4.0f);
  EXPECT_GT(wheel_yaw(s, "road_tyres/wheel_fl"), -10.0f);
}

TEST(CarController, WheelObjectsRollWithTheBusAndTheSecondTyreSetFollowsTheFirst) {
  DriveScene s;
  s.run(1.0f);
  engine::Transform& wheel = *s.bus->transform().find("road_tyres/wheel_rl");
  engine::Transform& ice = *s.bus->transform().find("water_tyres/ice_wheel_rl");
  // Taken in the bus's own frame, so that pitching of the body under acceleration is not mistaken
  // for rolling of the wheel.
  const glm::vec3 still = glm::inverse(s.bus->transform().rotation()) * wheel.up();
  s.pedals(1.0f, 0.0f, 0.0f);
  // Kept short because a wheel that had rolled a whole turn would look unmoved; the 0.99 below
  // asks for a little over 8 degrees.
  s.run(0.4f);
  const glm::vec3 rolled = glm::inverse(s.bus->transform().rotation()) * wheel.up();
  EXPECT_LT(glm::dot(still, rolled), 0.99f);  // it turned about its axle
  EXPECT_NEAR(rolled.x, 0.0f, 1e-4f);         // and about nothing else
  EXPECT_LT(glm::distance(wheel.position(), ice.position()), 1e-4f);
  EXPECT_GT(glm::dot(wheel.up(), ice.up()), 0.9999f);
}

TEST(CarController, OnlyTheActiveCarTakesInputAndOnlyWhileItsControlsAreShown) {
  DriveScene s;
  engine::GameObject& other =
      engine::instantiate_prefab(engine::Engine::get().scene(), "prefabs/bus3.json");
  other.transform().set_position({20.0f, 0.0f, 0.0f});
  auto* other_car = other.get_component<vehicle::CarController>();
  // Both buses read the same global actions, so which one responds depends on being the active
  // controller.
  ASSERT_EQ(vehicle::CarController::active(), other_car);  // enabled last
  engine::GameObject& controls = engine::Engine::get().scene().create_object("DriveCanvas");
  other_car->controls.reset(&controls);
  s.run(1.0f);

  s.pedals(1.0f, 0.0f, 0.0f);
  s.run(2.0f);
  EXPECT_LT(s.car->speed(), 0.5f);
  EXPECT_GT(other_car->speed(), 5.0f);

  // Hidden controls: the throttle still held no longer drives it, so it coasts.
  controls.set_active(false);
  const float hidden_at = other_car->speed();
  s.run(2.0f);
  EXPECT_LT(other_car->speed(), hidden_at);
  controls.set_active(true);
  s.run(2.0f);
  EXPECT_GT(other_car->speed(), hidden_at);
}

TEST(CarController, TheHornRestartsItsSoundAndTheEngineSoundRisesWithSpeed) {
  DriveScene s;
  engine::GameObject& horn = s.bus->transform().find("horn_sound")->game_object();
  auto* source = horn.get_component<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  s.run(0.5f);
  EXPECT_FALSE(horn.active_self());
  Input::set_action(Action::horn, 1.0f);
  s.run(1.0f);
  EXPECT_TRUE(horn.active_self());
  EXPECT_EQ(source->play_count(), 1);  // once per press, not once per frame
  // The horn has to be let go for some frames before the next press counts as new; the second
  // press must then start the sound again, bringing the count to 2.
  Input::set_action(Action::horn, 0.0f);
  s.run(0.1f);
  Input::set_action(Action::horn, 1.0f);
  s.run(0.1f);
  EXPECT_EQ(source->play_count(), 2);

  auto* engine_sound =
      s.bus->transform().find("engine_sound")->game_object().get_component<engine::AudioSource>();
  const float idle_pitch = engine_sound->pitch;
  s.pedals(1.0f, 0.0f, 0.0f);
  s.run(2.0f);
  EXPECT_GT(engine_sound->pitch, idle_pitch + 0.2f);
}

TEST(CarController, ADisabledControllerLeavesTheBodyToPhysicsAndRejoinsWhenEnabled) {
  DriveScene s;
  s.run(1.0f);
  s.car->set_enabled(false);
  s.pedals(1.0f, 0.0f, 0.0f);
  s.run(2.0f);
  EXPECT_LT(s.car->speed(), 1.0f);
  // Without its wheels the body sits down on its own collider.
  EXPECT_LT(s.position().y, -0.1f);
  // The throttle has been held since before the switch-off, so the bus must rise back onto its
  // wheels and pull away without new input.
  s.car->set_enabled(true);
  s.run(3.0f);
  EXPECT_GT(s.car->speed(), 10.0f);
}

}  // namespace
