/*
 * Tests the camera cycle of a bus, the glass that turns see-through for the cabin view, and the
 * minimap camera that follows the bus. The static camera number holds the slot the next switch
 * will show; a switch enables that slot's camera, sets the glass to match and moves the number on.
 * Slot 0 starts with a designer's camera and is taken over by the driving camera shortly into
 * play, so most tests let 0.4 s pass first. Switches come from the switcher, from the camera key
 * or straight from the manager.
 */
#include "game/camera/Camera_Manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/camera/SwithCamras.h"
#include "game/camera/miniMap.h"
#include "vehicle/car_camera.h"

namespace {

using engine::Engine;
using engine::GameObject;

constexpr float kFrame = 1.0f / 60.0f;

// The parameter is the name of the bus object, because the name decides which glass slot turns
// see-through.
class CameraSwitching : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    Engine::reset();
    vehicle::CarCamera::instance.reset();
    Camera_Manager::camera_NO = 7;  // whatever a previous level left
    engine::Scene& scene = Engine::get().scene();
    bus = &scene.create_object(GetParam());
    bus->tag = "Player";
    glass = &scene.create_object("glass", bus);
    glass->tag = "Glass";
    auto& renderer = glass->add_component<engine::MeshRenderer>();
    shared_glass = std::make_shared<engine::Material>("glass", engine::kShaderDiffuse);
    // All three slots share one material, so a test can tell a change to the bus's own copy from a
    // change to the shared original.
    for (int i = 0; i < 3; ++i) renderer.materials.push_back(shared_glass);
    GameObject& drive = scene.create_object("DriveCam");
    drive.tag = "MainCamera";
    drive_cam = &drive.add_component<engine::Camera>();
    drive.add_component<vehicle::CarCamera>();
    designer = &scene.create_object("Designer").add_component<engine::Camera>();
    cabin = &scene.create_object("Cabin", bus).add_component<engine::Camera>();
    rig = &scene.create_object("Rig").add_component<engine::Camera>();
    manager = &bus->add_component<Camera_Manager>();
    manager->player_Cameras = {designer, cabin, rig};
    switcher = &scene.create_object("Controls").add_component<SwithCamras>();
    // One frame lets the new components start; it is too short for the driving camera to have
    // replaced the designer's.
    Engine::get().frame(kFrame);
  }
  // Adding a half rounds to the nearest frame, so a product that lands just under a whole number
  // does not lose one: 0.4 s gives 24 frames.
  static void seconds(float s) { Engine::get().frames(static_cast<int>(s * 60.0f + 0.5f), kFrame); }
  std::string glass_shader(int slot) const {
    return glass->get_component<engine::MeshRenderer>()
        ->materials[static_cast<size_t>(slot)]
        ->shader();
  }
  // Slot 1 on bus2, slot 2 on bus1.
  int see_through_slot() const { return std::string(GetParam()) == "bus2" ? 1 : 2; }
  // In the order driving, cabin, rig. The designer's camera is left out, so tests that need it ask
  // it directly.
  std::vector<bool> enabled() const {
    return {drive_cam->enabled(), cabin->enabled(), rig->enabled()};
  }

  GameObject* bus = nullptr;
  GameObject* glass = nullptr;
  std::shared_ptr<engine::Material> shared_glass;
  engine::Camera* drive_cam = nullptr;
  engine::Camera* designer = nullptr;
  engine::Camera* cabin = nullptr;
  engine::Camera* rig = nullptr;
  Camera_Manager* manager = nullptr;
  SwithCamras* switcher = nullptr;
};

TEST_P(CameraSwitching, CyclesCabinRigDrivingWithTheGlassSeeThroughOnlyInTheCabin) {
  // The manager has replaced the leftover 7, so the first switch goes to the cabin in slot 1.
  EXPECT_EQ(Camera_Manager::camera_NO, 1);
  seconds(0.4f);  // slot 0 now holds the driving camera, and the switcher knows the bus
  EXPECT_EQ(manager->player_Cameras[0].get(), drive_cam);
  switcher->switch_Camera();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Camera_Manager::camera_NO, 2);
  EXPECT_EQ(glass_shader(see_through_slot()), engine::kShaderTransparent);
  EXPECT_EQ(shared_glass->shader(), engine::kShaderDiffuse);  // the bus's own copy changed
  switcher->switch_Camera();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(glass_shader(see_through_slot()), engine::kShaderDiffuse);
  switcher->switch_Camera();
  EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Camera_Manager::camera_NO, 1);
  EXPECT_EQ(glass_shader(see_through_slot()), engine::kShaderDiffuse);
}

TEST_P(CameraSwitching, ASwitchBeforeTheDrivingCameraIsFoundUsesTheDesignersSlotZero) {
  // Only the frame from the set-up has run, so slot 0 still holds the designer's camera.
  Camera_Manager::camera_NO = 0;
  manager->switch_camera();
  EXPECT_TRUE(designer->enabled());
  EXPECT_FALSE(cabin->enabled());
  Camera_Manager::camera_NO = 1;
  manager->switch_camera();
  EXPECT_FALSE(designer->enabled());
  EXPECT_EQ(glass_shader(see_through_slot()), engine::kShaderTransparent);
}

TEST_P(CameraSwitching, TheCameraKeyCyclesThroughTheSwitcher) {
  seconds(0.4f);
  engine::Input::set_action(engine::Action::camera, 1.0f);
  // 30 frames with the key down. One switch per frame would step 30 times round three slots and
  // end on the driving camera, not on the cabin expected below.
  seconds(0.5f);  // held: one switch only
  engine::Input::set_action(engine::Action::camera, 0.0f);
  Engine::get().frame(kFrame);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, true, false}));
}

// What a sound zone does: set the camera number, then switch, from wherever the cycle is.
TEST_P(CameraSwitching, ASetCameraNumberDecidesTheCameraAndTheGlassWhateverCameBefore) {
  seconds(0.4f);
  struct Case {
    int camera_no;
    std::vector<bool> on;
    const char* glass;
  };
  const Case cases[] = {{0, {true, false, false}, engine::kShaderDiffuse},
                        {1, {false, true, false}, engine::kShaderTransparent},
                        {-3, {true, false, false}, engine::kShaderDiffuse}};  // out of range: 0
  for (const Case& c : cases) {
    // Zero, one or two extra switches put the cycle at each of its three points before the number
    // is set.
    for (int before = 0; before < 3; ++before) {
      for (int i = 0; i < before; ++i) manager->switch_camera();
      Camera_Manager::camera_NO = c.camera_no;
      // Goes through the static handle, as a caller without a reference to the bus would.
      Camera_Manager::instance->switch_camera();
      EXPECT_EQ(enabled(), c.on) << c.camera_no << " after " << before;
      EXPECT_EQ(glass_shader(see_through_slot()), c.glass) << c.camera_no << " after " << before;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BusModels, CameraSwitching, ::testing::Values("bus1", "bus2"));

// The glass change is tied to bus1 and bus2. Any other name must still switch cameras without
// touching a material.
TEST(CameraSwitchingGlass, OtherBusModelsKeepTheirGlass) {
  Engine::reset();
  engine::Scene& scene = Engine::get().scene();
  GameObject& bus = scene.create_object("bus3");
  bus.tag = "Player";
  GameObject& glass = scene.create_object("glass", &bus);
  glass.tag = "Glass";
  auto& renderer = glass.add_component<engine::MeshRenderer>();
  for (int i = 0; i < 3; ++i)
    renderer.materials.push_back(std::make_shared<engine::Material>("g", engine::kShaderDiffuse));
  GameObject& drive = scene.create_object("DriveCam");
  drive.add_component<vehicle::CarCamera>();
  auto& manager = bus.add_component<Camera_Manager>();
  // Slot 0 holds the driving camera from the start and slot 1 the cabin, so the single switch
  // below goes to the view that would change the glass on the other buses.
  manager.player_Cameras = {&drive.add_component<engine::Camera>(),
                            &scene.create_object("Cabin").add_component<engine::Camera>()};
  Engine::get().frame(kFrame);
  manager.switch_camera();
  for (const auto& m : renderer.materials) EXPECT_EQ(m->shader(), engine::kShaderDiffuse);
}

TEST(MinimapFollow, StaysOverTheBusAtItsOwnHeightLookingStraightDownAndTurningWithIt) {
  Engine::reset();
  engine::Scene& scene = Engine::get().scene();
  GameObject& bus = scene.create_object("bus1");
  bus.tag = "Player";
  GameObject& map = scene.create_object("MapCamera");
  map.transform().set_position({0.0f, 90.0f, 0.0f});
  map.transform().set_euler_angles({90.0f, 0.0f, 0.0f});
  map.add_component<miniMap>();
  bus.transform().set_position({12.0f, 1.0f, -30.0f});
  // The pitch and roll are there to be ignored: the map camera may take over only the 135 degree
  // heading.
  bus.transform().set_euler_angles({-8.0f, 135.0f, 5.0f});  // nose up on a ramp, leaning
  Engine::get().frames(30, kFrame);
  EXPECT_EQ(map.transform().position(), glm::vec3(0.0f, 90.0f, 0.0f));  // not yet: first second
  // 61 frames in all, just over one second, after which the map camera has moved over the bus. Its
  // height must still be its own 90, not the bus's 1.
  Engine::get().frames(31, kFrame);
  const glm::vec3 p = map.transform().position();
  EXPECT_NEAR(p.x, 12.0f, 1e-4f);
  EXPECT_NEAR(p.y, 90.0f, 1e-4f);
  EXPECT_NEAR(p.z, -30.0f, 1e-4f);
  // Straight down, with the picture's top toward the bus's heading.
  EXPECT_NEAR(map.transform().forward().y, -1.0f, 1e-4f);
  // For a camera looking straight down the up vector lies flat, so its x and z give the heading:
  // about 0.707 and -0.707 make 135 degrees.
  const glm::vec3 top = map.transform().up();
  EXPECT_NEAR(glm::degrees(std::atan2(top.x, top.z)), 135.0f, 0.05f);
}

}  // namespace
