// The articulated bus as shipped: its rear section is a body of its own on a
// joint behind the front, with its own axle, driven through the pedals.
#include "vehicle/articulated_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "tests/vehicle/drive_scene.h"

namespace {

using vehicle_test::DriveScene;
using vehicle_test::kFps;

constexpr float kHeldTogether = 0.03f;  // m the joint's halves may drift apart

struct ArticulatedBus : DriveScene {
  ArticulatedBus() : DriveScene("bus4") {
    rear = bus->transform()
               .find("rear_section")
               ->game_object()
               .get_component<vehicle::ArticulatedSection>();
    rear_body = rear->game_object()->get_component<engine::RigidBody>();
  }

  // Runs frame by frame, keeping the widest fold and the widest gap at the joint.
  void watch(float seconds) {
    for (int f = 0; f < static_cast<int>(seconds * kFps); ++f) {
      run(1.0f / kFps);
      widest = std::max(widest, std::abs(rear->angle()));
      gap = std::max(gap, rear->joint_gap());
    }
  }
  // Holds the speed near kmh with the throttle, steering as given.
  void cruise(float kmh, float steer, float seconds) {
    for (int f = 0; f < static_cast<int>(seconds * kFps); ++f) {
      pedals(std::clamp((kmh - car->speed()) * 0.3f, 0.0f, 1.0f), 0.0f, steer);
      watch(1.0f / kFps);
    }
  }

  // Along the front section, in its frame: the rear point of the front wheelbase (the
  // turning centre lies across from it), the joint, and the rear section's axle.
  float along(glm::vec3 world) const {
    return (glm::inverse(bus->transform().rotation()) * (world - position())).z;
  }
  float wheel_z(const char* name) const {
    return along(bus->transform().find("road_tyres/" + std::string(name))->position());
  }
  float joint_z() const { return along(rear->transform().transform_point({0, 0, rear->joint_z})); }

  vehicle::ArticulatedSection* rear = nullptr;
  engine::RigidBody* rear_body = nullptr;
  float widest = 0.0f;
  float gap = 0.0f;
};

engine::GameObject& block(const char* name, glm::vec3 centre, glm::vec3 size) {
  engine::GameObject& o = engine::Engine::get().scene().create_object(name);
  o.transform().set_position(centre);
  o.add_component<engine::BoxCollider>().size = size;
  return o;
}

// A trailer on a circle: its axle runs on the circle where the section, from
// the joint to the axle, makes asin(L / r) with the joint's path (r the joint's
// radius), and the joint's path lags the front's heading by atan(d / R), d the
// joint behind the front's rear axle and R that axle's radius.
TEST(ArticulatedBusTest, TrailsInsideOnASteadyBendAtTheTrailerAngleThenStraightens) {
  ArticulatedBus s;
  const float axle = s.wheel_z("wheel_ml");
  const float d = axle - s.joint_z();
  const float length = s.joint_z() - s.wheel_z("wheel_rl");
  ASSERT_GT(d, 1.0f);
  ASSERT_GT(length, 3.0f);

  s.cruise(15.0f, 0.5f, 14.0f);
  const float yaw_rate = s.body->angular_velocity().y;
  const glm::vec3 axle_point = s.bus->transform().transform_point({0, 0, axle});
  const glm::vec3 v =
      s.body->velocity() + glm::cross(s.body->angular_velocity(), axle_point - s.position());
  const float radius = glm::length(glm::vec2(v.x, v.z)) / std::abs(yaw_rate);
  ASSERT_LT(radius, 40.0f);
  const float joint_radius = std::hypot(radius, d);
  const float expected = glm::degrees(std::atan(d / radius) + std::asin(length / joint_radius));
  EXPECT_NEAR(s.rear->angle(), -expected, 1.0f);  // a right-hand bend: the tail on the inside
  EXPECT_LT(s.gap, kHeldTogether);

  s.cruise(25.0f, 0.0f, 6.0f);
  EXPECT_NEAR(s.rear->angle(), 0.0f, 0.5f);
}

// Reversing with the wheel turned folds an articulated bus up; so does a hard
// turn braked at speed. The joint stops the fold at its limit.
TEST(ArticulatedBusTest, NeverFoldsPastItsLimit) {
  ArticulatedBus s;
  s.rear->max_angle = 25.0f;  // the joint is made at the first step
  s.cruise(35.0f, 0.0f, 8.0f);
  s.pedals(0.0f, 1.0f, 1.0f);
  s.watch(3.0f);
  EXPECT_LT(s.widest, 25.5f);
  s.pedals(0.0f, 1.0f, 0.0f);
  s.watch(3.0f);  // to a stop, then reverse
  s.pedals(0.0f, 1.0f, -0.6f);
  s.watch(5.0f);
  ASSERT_LT(s.car->forward_speed(), -1.0f);
  EXPECT_NEAR(s.rear->angle(), 25.0f, 0.5f);
  EXPECT_LT(s.widest, 25.5f);
  EXPECT_LT(s.gap, kHeldTogether);
}

// Off a raised deck at speed, down onto the ground and into a wall: the two
// sections land, hit and rebound together, upright.
TEST(ArticulatedBusTest, HoldsTogetherOffADropAndAgainstAWall) {
  ArticulatedBus s;
  block("deck", {0.0f, 0.75f, 10.0f}, {8.0f, 1.5f, 80.0f});
  block("wall", {0.0f, 2.0f, 95.0f}, {30.0f, 4.0f, 1.0f});
  s.bus->transform().set_position({0.0f, 1.5f, 0.0f});  // the rear goes along
  s.pedals(1.0f, 0.0f, 0.0f);
  float lowest_nose = 1.0f;
  for (int f = 0; f < 18 * kFps && s.position().z < 88.0f; ++f) s.watch(1.0f / kFps);
  ASSERT_GT(s.car->speed(), 30.0f);
  for (int f = 0; f < 4 * kFps; ++f) {
    s.watch(1.0f / kFps);
    lowest_nose = std::min(lowest_nose, s.car->forward_speed());
  }
  EXPECT_LT(lowest_nose, -1.0f);  // thrown back off the wall
  EXPECT_LT(s.gap, kHeldTogether * 2.0f);
  EXPECT_LT(s.widest, 5.0f);
  EXPECT_GT(s.bus->transform().up().y, 0.98f);
  EXPECT_GT(s.rear->transform().up().y, 0.98f);
  EXPECT_LT(s.position().y, 0.2f);
  EXPECT_LT(glm::length(s.rear_body->angular_velocity()), 0.5f);
}

// Notes the objects whose colliders entered its own.
class Entries : public engine::Component {
 public:
  void on_trigger_enter(engine::Collider& other) override {
    names.push_back(other.game_object()->name);
  }
  std::vector<std::string> names;
};

// Stops, fuel points, fail zones and coins take the rear section touching them
// as the bus touching them, and the bus's own handlers hear it.
TEST(ArticulatedBusTest, ItsRearSectionTouchesTriggersAsTheBus) {
  ArticulatedBus s;
  s.run(0.5f);
  const glm::vec3 behind = s.rear->transform().transform_point({0.0f, 1.5f, -2.0f});
  ASSERT_LT(s.along(behind), -8.0f);  // well behind the front section
  engine::GameObject& zone = block("fail_zone", behind, glm::vec3(1.0f));
  zone.get_component<engine::BoxCollider>()->is_trigger = true;
  auto& zone_heard = zone.add_component<Entries>();
  auto& bus_heard = s.bus->add_component<Entries>();
  s.run(0.5f);
  EXPECT_EQ(zone_heard.names, std::vector<std::string>{"bus4"});
  EXPECT_EQ(bus_heard.names, std::vector<std::string>{"fail_zone"});
}

// Pausing freezes the bus's body; the rear section freezes with it, and both
// leave again at the speeds they had.
TEST(ArticulatedBusTest, PauseFreezesBothSectionsAndGivesTheirSpeedBack) {
  ArticulatedBus s;
  s.pedals(1.0f, 0.0f, 0.3f);
  s.watch(8.0f);
  const glm::vec3 front_speed = s.body->velocity(), rear_speed = s.rear_body->velocity();
  const glm::vec3 front_at = s.position(), rear_at = s.rear->transform().position();
  s.body->set_kinematic(true);
  s.watch(1.0f);
  EXPECT_TRUE(s.rear_body->is_kinematic());
  EXPECT_EQ(s.position(), front_at);
  EXPECT_EQ(s.rear->transform().position(), rear_at);
  s.body->set_kinematic(false);
  s.run(2.0f / kFps);
  EXPECT_FALSE(s.rear_body->is_kinematic());
  EXPECT_NEAR(glm::distance(s.body->velocity(), front_speed), 0.0f, 0.3f);
  EXPECT_NEAR(glm::distance(s.rear_body->velocity(), rear_speed), 0.0f, 0.3f);
  EXPECT_GT(glm::distance(s.rear->transform().position(), rear_at), 0.1f);
}

}  // namespace
