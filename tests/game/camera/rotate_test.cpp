/*
 * Checks a camera that circles one bus out of a holder's children, the one that the game manager's
 * bus_to_use picks. Enabling the orbit switches the chase camera on the same object off and
 * freezes the bus's rigid body; disabling it undoes both. In between, the frames carry the camera
 * round at factor_ degrees per second of scaled time. The manager and the orbit are reached
 * through static instances, so the fixture has to set or clear them around every test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/physics/rigid_body.h"
#include "engine/time/clock.h"
#include "game/camera/rotate_.h"
#include "game/level/Game_Manager.h"
#include "vehicle/car_camera.h"

namespace {

using engine::Engine;
using engine::GameObject;

class Orbit : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    rotate_::instance.reset();
    engine::Scene& scene = Engine::get().scene();
    GameObject& gm_object = scene.create_object("GameManager");
    // Switched off before the component is added, so the manager does not start a level; it is
    // here to carry bus_to_use, and the instance is set by hand below.
    gm_object.set_active(false);
    auto& gm = gm_object.add_component<Game_Manager>();
    // Counts from zero: 1 is the holder's second child, buses[1], named bus2.
    gm.bus_to_use = 1;
    Game_Manager::instance = std::static_pointer_cast<Game_Manager>(gm.shared_from_this());
    holder = &scene.create_object("Buses");
    for (int i = 0; i < 2; ++i) {
      GameObject& b = scene.create_object("bus" + std::to_string(i + 1), holder);
      b.transform().set_position({10.0f, 0.0f, 10.0f});
      b.add_component<engine::RigidBody>().use_gravity = false;
      buses.push_back(&b);
    }
    buses[0]->tag = "Player";  // not the one at bus_to_use: the orbit does not look at tags
    cam = &scene.create_object("DriveCam");
    cam->transform().set_position({10.0f, 5.0f, 0.0f});
    chase = &cam->add_component<vehicle::CarCamera>();
    orbit = &cam->add_component<rotate_>();
    // Off until the holder and the rate are set, so that the set_enabled(true) in a test is the
    // activation it observes.
    orbit->set_enabled(false);
    orbit->bus = holder;
    orbit->factor_ = 70.0f;
  }
  void TearDown() override { Game_Manager::instance.reset(); }
  // Where the camera stands around the circled bus, in degrees about the vertical.
  float heading() const {
    const glm::vec3 offset = cam->transform().position() - buses[1]->transform().position();
    // Zero is the +z side and the angle grows clockwise seen from above; the camera starts at the
    // offset (0, 5, -10), which is 180 degrees.
    return glm::degrees(std::atan2(offset.x, offset.z));
  }
  static bool frozen(GameObject* o) {
    return o->get_component<engine::RigidBody>()->is_kinematic();
  }

  GameObject* holder = nullptr;
  std::vector<GameObject*> buses;
  GameObject* cam = nullptr;
  vehicle::CarCamera* chase = nullptr;
  rotate_* orbit = nullptr;
};

TEST_F(Orbit, EnablingFreezesTheBusAtBusToUseAndSwitchesTheChaseCameraOff) {
  orbit->set_enabled(true);
  EXPECT_FALSE(chase->enabled());
  EXPECT_EQ(rotate_::instance.get(), orbit);
  EXPECT_EQ(orbit->target.get(), buses[1]);
  EXPECT_TRUE(frozen(buses[1]));
  EXPECT_FALSE(frozen(buses[0]));
  orbit->set_enabled(false);
  EXPECT_FALSE(frozen(buses[1]));
  EXPECT_TRUE(chase->enabled());
}

TEST_F(Orbit, CirclesClockwiseSeenFromAboveAndCompletesATurnIn514Seconds) {
  orbit->set_enabled(true);
  // A quarter turn at 70 degrees a second takes 90/70 s: from south of the bus to its west.
  Engine::get().frames(static_cast<int>(std::round(90.0 / 70.0 * 60.0)));
  // 77 whole frames give 89.8 degrees, not 90, which puts the camera about 0.03 units off; the
  // tolerance of 0.15 covers this rounding.
  glm::vec3 offset = cam->transform().position() - buses[1]->transform().position();
  EXPECT_NEAR(offset.x, -10.0f, 0.15f);
  EXPECT_NEAR(offset.z, 0.0f, 0.15f);
  EXPECT_NEAR(offset.y, 5.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(cam->transform().forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-3f);  // turned too
  Engine::get().frames(static_cast<int>(std::round(270.0 / 70.0 * 60.0)));
  offset = cam->transform().position() - buses[1]->transform().position();
  EXPECT_NEAR(offset.z, -10.0f, 0.15f);
  // After a level result it turns a hundred times slower.
  engine::Time::set_time_scale(0.01f);
  const float before = heading();
  Engine::get().frames(77);
  // The camera is now near 179.3 degrees and turns 0.9 more, so the heading jumps from +180 to
  // -180; remainder brings the raw difference of about -359.1 back to 0.9.
  EXPECT_NEAR(std::remainder(heading() - before, 360.0f), 77.0f / 60.0f * 70.0f * 0.01f, 1e-3f);
}

TEST_F(Orbit, ActivatesOnceWhenEnabledTwiceAndReleasesABusFrozenByACaller) {
  orbit->set_enabled(true);
  buses[1]->get_component<engine::RigidBody>()->set_kinematic(false);  // someone let go meanwhile
  orbit->set_enabled(true);
  EXPECT_FALSE(frozen(buses[1]));                                     // no second activation
  buses[1]->get_component<engine::RigidBody>()->set_kinematic(true);  // a caller's own freeze
  // Disabling releases the bus without asking who froze it.
  orbit->set_enabled(false);
  EXPECT_FALSE(frozen(buses[1]));
}

TEST_F(Orbit, HolderWithoutTheBusEndsTheActivationAfterTheCameraSwitch) {
  // The holder has two children, so index 5 finds none: the target stays empty and the frames
  // below have nothing to circle.
  Game_Manager::instance->bus_to_use = 5;
  orbit->set_enabled(true);
  EXPECT_FALSE(chase->enabled());
  EXPECT_EQ(orbit->target.get(), nullptr);
  const glm::vec3 start = cam->transform().position();
  Engine::get().frames(30);
  EXPECT_EQ(cam->transform().position(), start);
}

}  // namespace
