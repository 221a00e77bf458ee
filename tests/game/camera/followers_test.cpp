// The objects that keep themselves placed by the bus: the paint effect over it,
// a spray head circling it, a camera gliding after it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/time/clock.h"
#include "game/camera/cameracontrol.h"
#include "game/camera/look_arround.h"
#include "game/camera/moveWithbus.h"

namespace {

using engine::Engine;
using engine::GameObject;

// Both timed tests count in these frames: 60 of them make one second of game time.
constexpr float kFrame = 1.0f / 60.0f;

class Followers : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    bus = &scene().create_object("bus1");
    // moveWithbus is given no reference to the bus in its test and has to find it by itself, so
    // the bus must carry what it can be found by.
    bus->tag = "Player";
    bus->transform().set_position({10.0f, 1.0f, 20.0f});
  }
  // The circling test ends with time standing still; the scale is global, so the next test would
  // inherit it.
  void TearDown() override { engine::Time::set_time_scale(1.0f); }
  static engine::Scene& scene() { return Engine::get().scene(); }
  // The first argument is the measured point and is the one printed on failure; the second is the
  // expected one.
  static void near(glm::vec3 a, glm::vec3 b, const char* what) {
    EXPECT_LT(glm::distance(a, b), 1e-3f)
        << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
  }

  GameObject* bus = nullptr;
};

TEST_F(Followers, MoveWithBusKeepsItsHeightAndTiltsAndTakesTheBusHeadingAfterASecond) {
  GameObject& effect = scene().create_object("PaintEffect");
  effect.transform().set_position({0.0f, 6.0f, 0.0f});
  effect.transform().set_euler_angles({10.0f, 0.0f, 0.0f});
  effect.add_component<moveWithbus>();
  bus->transform().set_euler_angles({0.0f, 120.0f, 0.0f});
  // 50 frames are 0.83 s, still inside the waiting second; the 12 below bring it to 62 frames,
  // 1.03 s, just past it.
  Engine::get().frames(50, kFrame);
  near(effect.transform().position(), {0.0f, 6.0f, 0.0f}, "waits for the bus");
  Engine::get().frames(12, kFrame);
  near(effect.transform().position(), {10.0f, 6.0f, 20.0f}, "over the bus");
  const glm::quat wanted = engine::euler_degrees_to_quat({10.0f, 120.0f, 0.0f});
  // A quaternion and its negative are the same rotation, so the size of the dot product is
  // compared, not its sign.
  EXPECT_NEAR(std::abs(glm::dot(effect.transform().rotation(), wanted)), 1.0f, 1e-5f)
      << "its own tilt, the bus's heading";
}

TEST_F(Followers, LookAroundCirclesTheBusClockwiseAtItsRateInScaledTime) {
  GameObject& head = scene().create_object("SideSpray");
  head.transform().set_position({14.0f, 3.0f, 20.0f});  // 4 m east of the bus
  auto& circling = head.add_component<look_arround>();
  circling.bus.reset(bus);
  circling.value_ = 90.0f;
  Engine::get().frames(60, kFrame);
  // 90 degrees a second for one second turns the offset (4, 2, 0) from the bus into (0, 2, -4).
  near(head.transform().position(), {10.0f, 3.0f, 16.0f}, "a quarter turn: south of it");
  near(head.transform().forward(), {1.0f, 0.0f, 0.0f}, "turned with it, north to east");
  engine::Time::set_time_scale(0.0f);
  Engine::get().frames(60, kFrame);
  near(head.transform().position(), {10.0f, 3.0f, 16.0f}, "still when time stands");
}

TEST_F(Followers, CameraControlClosesAFixedShareEachFrameWhateverTheFrameTime) {
  GameObject& cam = scene().create_object("Follow");
  auto& follow = cam.add_component<cameracontrol>();
  follow.offSet = {0.0f, 9.0f, -10.0f};
  Engine::get().frame(kFrame);
  near(cam.transform().position(), glm::vec3(0.0f), "no target: stays");
  follow.target.emplace_back(bus);
  // The bus at (10, 1, 20) plus the offset (0, 9, -10).
  const glm::vec3 goal(10.0f, 10.0f, 10.0f);
  Engine::get().frame(kFrame);
  near(cam.transform().position(), goal * 0.1f, "a tenth of the way");
  Engine::get().frame(0.25f);  // a long frame moves it no further
  // After the first tenth, 0.9 of the way is left; a tenth of that adds 0.09 and gives 0.19.
  near(cam.transform().position(), goal * 0.19f, "a tenth of what was left");
  // Taken unclamped, a share of 3 would throw the camera far past the goal.
  follow.smoothSpeed = 3.0f;  // clamped: there at once
  Engine::get().frame(kFrame);
  near(cam.transform().position(), goal, "there");
}

}  // namespace
