/*
 * Checks that the chase camera finds the object tagged Player, settles behind and above it and
 * follows it smoothly. The fixture builds a scene with an untagged decoy, a bus and a camera
 * object far from both. A test may first register a distance and height with bus_settings;
 * start_camera then adds the component and runs one frame. After that the test changes the bus,
 * the camera or the settings, steps frames with run and compares where() with a goal worked out by
 * hand. Static instances and settings are cleared between tests because they are not part of the
 * scene.
 */
#include "vehicle/car_camera.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/input/input.h"
#include "engine/store/settings.h"
#include "game/level/collision_manager.h"

namespace {

using engine::Engine;
using engine::GameObject;

constexpr float kFrame = 1.0f / 60.0f;

class ChaseCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    collision_manager::instance.reset();
    vehicle::CarCamera::instance.reset();
    engine::Scene& scene = Engine::get().scene();
    GameObject& decoy = scene.create_object("parked");  // not the player: never the target
    decoy.transform().set_position({30.0f, 0.0f, 30.0f});
    bus = &scene.create_object("bus1");
    bus->tag = "Player";
    camera_object = &scene.create_object("DriveCamera");
    camera_object->transform().set_position({50.0f, 50.0f, 50.0f});
  }
  void TearDown() override {
    collision_manager::instance.reset();
    vehicle::CarCamera::instance.reset();
    engine::settings().reset();
  }

  // Call this before start_camera: the tests expect the camera to have taken over these values by
  // the end of its first frame.
  void bus_settings(float distance, float height) {
    auto& settings = bus->add_component<collision_manager>();
    settings.distance_ = distance;
    settings.height_ = height;
  }
  vehicle::CarCamera& start_camera() {
    auto& c = camera_object->add_component<vehicle::CarCamera>();
    Engine::get().frame(kFrame);
    return c;
  }
  // Adding 0.5 rounds to the nearest whole frame, so run(kFrame) gives 1 and run(0.5f) gives 30;
  // plain truncation could turn a product just under 1 into no frame at all.
  static void run(float seconds) { Engine::get().frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  glm::vec3 where() const { return camera_object->transform().position(); }
  // How straight the camera looks at a point: 1 dead on.
  float aim_at(glm::vec3 point) const {
    // Both vectors have unit length, so the dot product is the cosine of the angle between them;
    // the 0.9999 used below allows about 0.8 degrees. The point must not be the camera's own
    // position, which has no direction to normalize.
    return glm::dot(camera_object->transform().forward(), glm::normalize(point - where()));
  }

  GameObject* bus = nullptr;
  GameObject* camera_object = nullptr;
};

TEST_F(ChaseCamera, StartsBehindAndAboveThePlayerAtTheDrivenBusSettings) {
  bus_settings(9.0f, 3.0f);
  vehicle::CarCamera& camera = start_camera();
  EXPECT_EQ(vehicle::CarCamera::instance.get(), &camera);
  EXPECT_EQ(camera.target.get(), bus);
  EXPECT_EQ(camera.distance, 9.0f);
  EXPECT_EQ(camera.height, 3.0f);
  // The bus stands at the origin facing +z, so 9 behind it is z = -9. Arriving there from (50, 50,
  // 50) in a single frame shows that the first placement is a jump, not a glide.
  EXPECT_NEAR(glm::distance(where(), glm::vec3(0.0f, 3.0f, -9.0f)), 0.0f, 1e-4f);
  EXPECT_GT(aim_at({0.0f, camera.look_height, 0.0f}), 0.9999f);
}

TEST_F(ChaseCamera, WithoutARegisteredBusItKeepsItsOwnDistanceAndHeight) {
  vehicle::CarCamera& camera = start_camera();
  EXPECT_NEAR(glm::distance(where(), glm::vec3(0.0f, camera.height, -camera.distance)), 0.0f,
              1e-4f);
}

TEST_F(ChaseCamera, GlidesRoundBehindTheBusAsItTurnsAndDrivesOn) {
  bus_settings(9.0f, 3.0f);
  start_camera();
  bus->transform().set_euler_angles({0.0f, 90.0f, 0.0f});  // now facing +x
  bus->transform().set_position({20.0f, 0.0f, 0.0f});
  run(kFrame);
  // Facing +x, behind is towards -x: 20 - 9 = 11, at the registered height of 3.
  const glm::vec3 goal(11.0f, 3.0f, 0.0f);
  const float first = glm::distance(where(), goal);
  EXPECT_GT(first, 1.0f);  // no jump
  run(0.5f);
  EXPECT_LT(glm::distance(where(), goal), first);
  run(5.0f);
  EXPECT_LT(glm::distance(where(), goal), 0.05f);
  EXPECT_GT(aim_at({20.0f, 1.5f, 0.0f}), 0.9999f);
}

TEST_F(ChaseCamera, RaisingTheHeightLiftsItSmoothlyAndLoweringBringsItBack) {
  bus_settings(9.0f, 3.0f);
  vehicle::CarCamera& camera = start_camera();
  camera.height += 5.0f;
  run(kFrame);
  EXPECT_GT(where().y, 3.0f);
  // One frame covers less than 1 of the 5 units the height was raised by, so the change is eased
  // in.
  EXPECT_LT(where().y, 4.0f);
  run(5.0f);
  EXPECT_NEAR(where().y, 8.0f, 0.01f);
  camera.height -= 5.0f;
  run(5.0f);
  EXPECT_NEAR(where().y, 3.0f, 0.01f);
}

TEST_F(ChaseCamera, SwitchedOffItStaysWhereItIsAndSwitchedOnItGlidesBack) {
  bus_settings(9.0f, 3.0f);
  vehicle::CarCamera& camera = start_camera();
  camera.set_enabled(false);
  camera_object->transform().set_position({5.0f, 20.0f, 5.0f});  // where a scripted camera left it
  bus->transform().set_position({0.0f, 0.0f, 40.0f});
  run(2.0f);
  EXPECT_EQ(where(), glm::vec3(5.0f, 20.0f, 5.0f));
  camera.set_enabled(true);
  run(kFrame);
  // The goal is now z = 40 - 9 = 31. Being switched on again must not repeat the jump of the first
  // start, so one frame later the camera is still well short of it.
  EXPECT_GT(glm::distance(where(), glm::vec3(0.0f, 3.0f, 31.0f)), 5.0f);
  run(5.0f);
  EXPECT_LT(glm::distance(where(), glm::vec3(0.0f, 3.0f, 31.0f)), 0.05f);
}

// The camera action now cycles the bus's cameras; next_view stays for scene controls.
TEST_F(ChaseCamera, NextViewStepsThroughTheViews) {
  bus_settings(10.0f, 4.0f);
  vehicle::CarCamera& camera = start_camera();
  // Stops the test before index 1 is read; with two views, the second next_view call below also
  // has to wrap from 1 back to 0.
  ASSERT_EQ(camera.view_scales.size(), 2u);
  const float far = camera.view_scales[1];
  camera.next_view();
  run(5.0f);
  EXPECT_EQ(camera.view, 1);
  EXPECT_LT(glm::distance(where(), glm::vec3(0.0f, 4.0f * far, -10.0f * far)), 0.05f);
  engine::Input::set_action(engine::Action::camera, 1.0f);
  run(1.0f);
  EXPECT_EQ(camera.view, 1) << "the camera key is the camera switcher's";
  engine::Input::set_action(engine::Action::camera, 0.0f);
  camera.next_view();
  run(5.0f);
  EXPECT_EQ(camera.view, 0);
  EXPECT_LT(glm::distance(where(), glm::vec3(0.0f, 4.0f, -10.0f)), 0.05f);
}

TEST_F(ChaseCamera, ThePlayersDistanceSettingScalesTheViewWithinItsLimits) {
  bus_settings(10.0f, 4.0f);
  start_camera();
  // Each pair holds the stored setting and the scale expected from it: 1.5 is used as it is, while
  // 0.2 is raised to 0.6 and 3.0 is cut to 1.6. The scale applies to height and distance alike, so
  // 1.5 puts the camera 6 up and 15 back.
  for (const auto& [setting, scale] : {std::pair{1.5, 1.5f}, {0.2, 0.6f}, {3.0, 1.6f}}) {
    engine::settings().set_number("camera_distance", setting);
    run(5.0f);
    EXPECT_LT(glm::distance(where(), glm::vec3(0.0f, 4.0f * scale, -10.0f * scale)), 0.05f)
        << setting;
  }
}

}  // namespace
