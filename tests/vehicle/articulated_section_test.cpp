#include "vehicle/articulated_section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"

namespace {

using engine::Engine;
using engine::GameObject;

constexpr float kLength = 6.0f;  // joint to rear axle

class ArticulatedBus : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    front = &Engine::get().scene().create_object("bus4");
    GameObject& rear_object = Engine::get().scene().create_object("rear_section");
    rear_object.transform().set_parent(&front->transform());
    rear = &rear_object.add_component<vehicle::ArticulatedSection>();
    rear->joint_z = -1.0f;
    rear->axle_z = -1.0f - kLength;
    Engine::get().frames(1);
  }

  // The front section on a right-hand circle of this radius (its origin), from heading +Z at
  // the world's origin, one frame per 0.1 m.
  void drive_circle(float radius, float metres) {
    for (float s = 0.0f; s < metres; s += 0.1f) {
      const float a = travelled_ + s / radius;
      front->transform().set_position({radius - radius * std::cos(a), 0.0f, radius * std::sin(a)});
      front->transform().set_euler_angles({0.0f, glm::degrees(a), 0.0f});
      place_wheel();
      Engine::get().frames(1);
    }
    travelled_ += metres / radius;
  }

  void drive_straight(float metres) {
    const glm::vec3 start = front->transform().position();
    for (float s = 0.0f; s < metres; s += 0.1f) {
      front->transform().set_position(start + front->transform().forward() * s);
      Engine::get().frames(1);
    }
  }

  // As the car controller does every frame: the wheel where the rigid chassis has it.
  void place_wheel() {
    if (wheel) wheel->transform().set_position(front->transform().transform_point(kWheelRest));
  }

  static constexpr glm::vec3 kWheelRest{1.2f, 0.5f, -7.0f};
  GameObject* front = nullptr;
  GameObject* wheel = nullptr;
  vehicle::ArticulatedSection* rear = nullptr;
  float travelled_ = 0.0f;
};

TEST_F(ArticulatedBus, StartsStraightBehindTheFront) {
  EXPECT_NEAR(rear->angle(), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(rear->transform().local_position()), 0.0f, 1e-4f);
}

TEST_F(ArticulatedBus, OnASteadyBendTheRearTrailsInsideAtTheTrailerAngle) {
  // The joint, 1 m behind the front's origin, runs on a circle of radius r and its path lags
  // the front's heading by atan(1 / R); the axle settles on the smaller circle where the
  // section makes asin(L / r) with the joint's path.
  const float radius = 15.0f;
  drive_circle(radius, 60.0f);
  const float joint_radius = std::hypot(radius, 1.0f);
  const float expected =
      glm::degrees(std::asin(kLength / joint_radius)) + glm::degrees(std::atan(1.0f / radius));
  EXPECT_NEAR(rear->angle(), -expected, 0.5f);
  // The tail of the section (local -Z beyond the axle) is inside the circle.
  const glm::vec3 tail = rear->transform().transform_point({0.0f, 0.0f, -1.0f - kLength});
  EXPECT_LT(glm::distance(tail, glm::vec3(radius, 0.0f, 0.0f)), radius);
  // The joint itself does not move: the swing is about it.
  const glm::vec3 joint_on_rear = rear->transform().transform_point({0.0f, 0.0f, -1.0f});
  const glm::vec3 joint_on_front = front->transform().transform_point({0.0f, 0.0f, -1.0f});
  EXPECT_NEAR(glm::distance(joint_on_rear, joint_on_front), 0.0f, 1e-3f);
}

TEST_F(ArticulatedBus, SwingsItsOwnWheelsWithItAfterTheChassisPlacesThem) {
  wheel = &Engine::get().scene().create_object("wheel_rl");
  rear->wheels = {wheel};
  drive_circle(15.0f, 40.0f);
  ASSERT_LT(rear->angle(), -10.0f);
  const glm::vec3 on_section = rear->transform().transform_point(kWheelRest);
  EXPECT_NEAR(glm::distance(wheel->transform().position(), on_section), 0.0f, 1e-3f);
}

TEST_F(ArticulatedBus, StraightensOutOnTheStraightAfterABend) {
  drive_circle(15.0f, 30.0f);
  ASSERT_LT(rear->angle(), -10.0f);
  drive_straight(40.0f);
  EXPECT_NEAR(rear->angle(), 0.0f, 0.5f);
}

TEST_F(ArticulatedBus, NeverFoldsPastItsLimit) {
  rear->max_angle = 40.0f;
  // The front spun round on the spot: the rear would fold right back.
  for (int i = 1; i <= 90; ++i) {
    front->transform().set_euler_angles({0.0f, 2.0f * i, 0.0f});
    Engine::get().frames(1);
  }
  EXPECT_NEAR(rear->angle(), -40.0f, 1e-3f);
}

}  // namespace
