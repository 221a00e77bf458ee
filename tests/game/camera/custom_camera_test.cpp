#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/render/camera.h"
#include "engine/time/clock.h"
#include "game/camera/CameraDrag.h"
#include "game/camera/CustomCamera.h"

namespace {

using engine::Engine;
using engine::GameObject;

constexpr float kFrame = 1.0f / 60.0f;

// Heading of a direction about the vertical, degrees clockwise from +z seen from above.
float heading(glm::vec3 v) {
  return glm::degrees(std::atan2(v.x, v.z));
}

class ChaseRig : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    CameraDrag::instance.reset();
    engine::Scene& scene = Engine::get().scene();
    target = &scene.create_object("bus1");
    rig_object = &scene.create_object("Rig");
    GameObject& lens = scene.create_object("Lens", rig_object);
    cam = &lens.add_component<engine::Camera>();
    cam->fov = 50.0f;
    rig = &rig_object->add_component<CustomCamera>();
    rig->playerCar = target;
  }
  void TearDown() override { CameraDrag::instance.reset(); }

  static void frames(int n) { Engine::get().frames(n, kFrame); }
  // Runs until the first second is over, so the rotation damping is on.
  static void past_first_second() {
    while (engine::Time::time() <= 1.0) frames(1);
  }
  CameraDrag& drag_area(bool moving) {
    GameObject& o = Engine::get().scene().create_object("Drag");
    auto& area = o.add_component<CameraDrag>();
    area.moving = moving;
    area.customCamera = rig;
    return area;
  }

  GameObject* target = nullptr;
  GameObject* rig_object = nullptr;
  engine::Camera* cam = nullptr;
  CustomCamera* rig = nullptr;
};

TEST_F(ChaseRig, SitsBehindAndAboveTheTargetLookingDownAtIt) {
  frames(1);
  // Before the offsets the rig stands 6 m behind and 2 m above: (0, 2, -6).
  EXPECT_NEAR(glm::distance(rig->target_position(), glm::vec3(0.0f, 2.0f, -6.0f)), 0.0f, 1e-4f);
  // The look-at from there points 18.435 degrees down; the 0.5 m up offset runs along the
  // rig's up (0, 0.94868, 0.31623): (0, 2.47434, -5.84189).
  const glm::vec3 p = rig_object->transform().position();
  EXPECT_NEAR(p.x, 0.0f, 1e-4f);
  EXPECT_NEAR(p.y, 2.47434f, 1e-4f);
  EXPECT_NEAR(p.z, -5.84189f, 1e-4f);
  // Then the pitch: 7 x (1 - 0.25 / 60) = 6.97083 degrees more, 25.40578 degrees in all.
  const glm::vec3 f = rig_object->transform().forward();
  EXPECT_NEAR(glm::degrees(std::asin(-f.y)), 25.40578f, 1e-3f);
  EXPECT_NEAR(f.x, 0.0f, 1e-5f);
}

TEST_F(ChaseRig, DirectionOneSitsInFrontLookingBack) {
  rig->direction = 1;
  frames(1);
  EXPECT_NEAR(glm::distance(rig->target_position(), glm::vec3(0.0f, 2.0f, 6.0f)), 0.0f, 1e-4f);
  EXPECT_LT(rig_object->transform().forward().z, 0.0f);
}

TEST_F(ChaseRig, TurnsWithTheTargetThroughExponentialDamping) {
  past_first_second();
  target->transform().set_euler_angles({0.0f, 90.0f, 0.0f});
  frames(1);
  // 1 - e^(-5/60) = 0.079956 of the way from 0 to 90 degrees, blended as unit
  // quaternions: 6.6266 degrees; the rig stands opposite that heading.
  const glm::vec3 back = rig->target_position() - glm::vec3(0.0f, 2.0f, 0.0f);
  EXPECT_NEAR(heading(-back), 6.6266f, 1e-3f);
  EXPECT_NEAR(glm::length(back), 6.0f, 1e-4f);
}

TEST_F(ChaseRig, SnapsToTheTargetsHeadingDuringTheFirstSecond) {
  target->transform().set_euler_angles({0.0f, 90.0f, 0.0f});
  frames(1);
  EXPECT_NEAR(glm::distance(rig->target_position(), glm::vec3(-6.0f, 2.0f, 0.0f)), 0.0f, 1e-4f);
}

TEST_F(ChaseRig, FrozenTimeFollowsThePositionButNotTheRotationAndPitchesByTheFullAngle) {
  past_first_second();
  engine::Time::set_time_scale(0.0f);
  target->transform().set_position({10.0f, 0.0f, 0.0f});
  target->transform().set_euler_angles({0.0f, 90.0f, 0.0f});
  frames(3);
  EXPECT_NEAR(glm::distance(rig->target_position(), glm::vec3(10.0f, 2.0f, -6.0f)), 0.0f, 1e-4f);
  const glm::vec3 f = rig_object->transform().forward();
  EXPECT_NEAR(glm::degrees(std::asin(-f.y)), glm::degrees(std::atan(2.0f / 6.0f)) + 7.0f, 1e-3f);
  engine::Time::set_time_scale(1.0f);
}

TEST_F(ChaseRig, OrbitAngleWrapsOneTurnPerFrame) {
  frames(1);  // the rig takes its target from a straight view first
  rig->isOrbital = true;
  struct Case {
    float start, after_one, after_two;
  };
  for (Case c :
       {Case{725.0f, 365.0f, 5.0f}, Case{-370.0f, -10.0f, -10.0f}, Case{360.0f, 360.0f, 360.0f}}) {
    rig->orbitX = c.start;
    frames(1);
    EXPECT_FLOAT_EQ(rig->orbitX, c.after_one) << c.start;
    frames(1);
    EXPECT_FLOAT_EQ(rig->orbitX, c.after_two) << c.start;
  }
}

TEST_F(ChaseRig, OrbitClampsItsPitchAndSwingsSmoothly) {
  frames(1);
  rig->isOrbital = true;
  rig->orbitY = 100.0f;
  rig->orbitX = 90.0f;
  frames(1);
  EXPECT_FLOAT_EQ(rig->orbitY, 80.0f);
  Engine::reset();
  SetUp();
  frames(1);
  // One frame from a straight view toward 90 degrees, 10 x 1/60 of the way: 14.1258 degrees.
  rig->isOrbital = true;
  rig->orbitX = 90.0f;
  frames(1);
  const glm::vec3 f = rig->orbit_rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  EXPECT_NEAR(heading(f), 14.1258f, 1e-3f);
  frames(120);
  EXPECT_NEAR(heading(rig->orbit_rotation() * glm::vec3(0.0f, 0.0f, 1.0f)), 90.0f, 0.01f);
}

TEST_F(ChaseRig, DragsCountOnlyWhileTheRegisteredAreaIsMovingAndTheEndRepeatsTheLastStep) {
  CameraDrag& area = drag_area(false);
  engine::PointerEvent e;
  e.delta = {20.0f, 40.0f};
  area.drag(e);
  EXPECT_FLOAT_EQ(rig->orbitX, 0.0f);
  area.can_rotate();
  area.begin_drag(e);
  area.drag(e);
  EXPECT_FLOAT_EQ(rig->orbitX, 1.0f);   // 20 px x 50 / 1000
  EXPECT_FLOAT_EQ(rig->orbitY, -2.0f);  // pointer up turns the view down
  area.end_drag(e);
  EXPECT_FLOAT_EQ(rig->orbitX, 2.0f);
  area.canot_rotate();
  area.drag(e);
  EXPECT_FLOAT_EQ(rig->orbitX, 2.0f);
}

TEST_F(ChaseRig, DragsWithoutOrbitingMoveNothingUntilOrbitingIsOn) {
  CameraDrag& area = drag_area(true);
  frames(1);
  const glm::vec3 before = rig_object->transform().position();
  engine::PointerEvent e;
  e.delta = {0.0f, -2000.0f};  // +100 degrees up, beyond the limit
  area.begin_drag(e);
  area.drag(e);
  frames(1);
  EXPECT_NEAR(glm::distance(rig_object->transform().position(), before), 0.0f, 1e-4f);
  rig->isOrbital = true;
  frames(1);
  EXPECT_FLOAT_EQ(rig->orbitY, 80.0f);
  frames(1);  // the orbit shows one frame after its step
  EXPECT_GT(glm::distance(rig_object->transform().position(), before), 0.1f);
}

TEST_F(ChaseRig, FieldOfViewEasesToTheSprintValueWithoutOvershooting) {
  frames(1);
  EXPECT_FLOAT_EQ(rig->targetFieldOfView, 50.0f);  // the rest state takes the normal view
  rig->SetSprintFOV(true);
  frames(1);
  EXPECT_NEAR(cam->fov, 50.0f + 30.0f * 5.0f / 60.0f, 1e-4f);
  float last = cam->fov;
  for (int i = 0; i < 600; ++i) {
    frames(1);
    EXPECT_GE(cam->fov, last);
    EXPECT_LE(cam->fov, 80.0f);
    last = cam->fov;
  }
  EXPECT_NEAR(cam->fov, 80.0f, 1e-3f);
  rig->SetSprintFOV(false);
  frames(300);
  EXPECT_NEAR(cam->fov, 50.0f, 1e-3f);
}

TEST_F(ChaseRig, RemovingTheTargetDetachesTheRigWhereItIs) {
  GameObject& holder = Engine::get().scene().create_object("Holder");
  holder.transform().set_position({3.0f, 0.0f, 0.0f});
  rig_object->transform().set_parent(&holder.transform());
  frames(1);
  const glm::vec3 at = rig_object->transform().position();
  rig->RemoveTarget();
  EXPECT_EQ(rig_object->transform().parent(), nullptr);
  target->transform().set_position({50.0f, 0.0f, 0.0f});
  frames(2);
  EXPECT_NEAR(glm::distance(rig_object->transform().position(), at), 0.0f, 1e-4f);
}

}  // namespace
