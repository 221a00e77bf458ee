/*
 * Checks how a camera maps world points to pixels and back, how a render target sets its shape,
 * and which cameras are drawn in what order. The fixture resets the engine around each test and
 * fixes the screen at 1280 by 720, so the expected pixels follow by hand. Cameras are added to
 * objects in the engine's current scene, and a test's cameras go with that scene at the next
 * reset.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    Screen::set_size(1280, 720);
  }
  void TearDown() override { Engine::reset(); }
  Camera& make(const char* name, float depth) {
    auto& c = Engine::get().scene().create_object(name).add_component<Camera>();
    c.depth = depth;
    return c;
  }
};

TEST_F(CameraTest, SeesAlongForwardWithRightOnTheRight) {
  Camera& cam = make("cam", 0);
  cam.transform().set_position({0, 2, -10});
  const glm::vec3 ahead = cam.world_to_screen_point({0, 2, 0});
  EXPECT_NEAR(ahead.x, 640.0f, 1e-3f);
  EXPECT_NEAR(ahead.y, 360.0f, 1e-3f);
  // The z of a screen point is the distance ahead of the camera: from -10 to 0 is 10.
  EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
  const glm::vec3 right_up = cam.world_to_screen_point({1, 3, 0});
  EXPECT_GT(right_up.x, 640.0f);
  EXPECT_GT(right_up.y, 360.0f);
  const ScreenRay ray = cam.screen_point_to_ray({640, 360});
  EXPECT_NEAR(glm::distance(ray.direction, glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
  const ScreenRay back = cam.screen_point_to_ray({right_up.x, right_up.y});
  // Follows the ray to the plane z = 0, where the projected point lay, so the round trip must
  // return to (1, 3, 0).
  const glm::vec3 hit = back.origin + back.direction * ((0.0f - back.origin.z) / back.direction.z);
  EXPECT_NEAR(glm::distance(hit, glm::vec3(1, 3, 0)), 0.0f, 1e-3f);
}

TEST_F(CameraTest, RenderTargetSetsTheAspect) {
  Camera& cam = make("minimap", 1);
  EXPECT_NEAR(cam.aspect(), 1280.0f / 720.0f, 1e-5f);
  cam.target_texture = "test_camera_rt";
  cam.target_width = 200;
  cam.target_height = 100;
  EXPECT_NEAR(cam.aspect(), 2.0f, 1e-5f);
  EXPECT_EQ(cam.target()->width(), 200);
  cam.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
  // The viewport is in fractions of the target: 0.5 of 200 gives x = 100 and width 100.
  EXPECT_EQ(cam.pixel_rect(), glm::ivec4(100, 0, 100, 100));
}

TEST_F(CameraTest, DrawOrderIsByDepthAndSkipsDisabled) {
  Camera& ui = make("ui", 5);
  Camera& main = make("main", -1);
  Camera& off = make("off", 0);
  Camera& map = make("map", 2);
  off.set_enabled(false);
  main.game_object()->tag = "MainCamera";
  // Made in the order 5, -1, 0, 2, so creation order cannot pass for depth order.
  EXPECT_EQ(Camera::all_in_draw_order(), (std::vector<Camera*>{&main, &map, &ui}));
  EXPECT_EQ(Camera::main(), &main);
}

}  // namespace
}  // namespace engine
