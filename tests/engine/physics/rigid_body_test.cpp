/*
 * Checks how rigid bodies move: falling, resting, being frozen and released, teleported, pushed,
 * and built from child colliders. Each test resets the engine, sets up boxes and bodies, runs
 * frames and compares the transforms with values worked out by hand. Frames and physics steps are
 * not one to one, so tests that need an exact figure attach a StepCounter and compute from its
 * count. Where a body must not move at all, positions are compared for equality, without a
 * tolerance.
 */
#include "engine/physics/rigid_body.h"

#include <gtest/gtest.h>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_scene.h"

namespace engine {
namespace {

using namespace physics_test;

// The expected values are computed from these two, so they must agree with the step length and
// gravity the engine's physics uses.
constexpr float kStep = 0.02f;
constexpr float kGravity = 9.81f;

// Bullet integrates velocity, then position: after n steps a dropped body has fallen
// g·dt²·n(n+1)/2.
float free_fall(int steps) {
  // After two steps the speeds were g·dt and 2g·dt, so the fall is 3g·dt² = 0.0118 m. The textbook
  // g·t²/2 would give 0.0078 m, too far off for the 1e-3 tolerance as steps add up.
  return kGravity * kStep * kStep * steps * (steps + 1) / 2.0f;
}

TEST(RigidBody, FallsOntoAStaticBoxAndComesToRest) {
  Engine::reset();
  box("ground", {0, 0, 0}, {10, 1, 10});
  GameObject& crate = box("crate", {0, 3, 0});
  RigidBody& body = add_body(crate);
  auto& counter = crate.add_component<StepCounter>();

  // Still in the air: the crate touches down after falling 2 m, and 25 steps, for instance, bring
  // it 1.28 m.
  Engine::get().frames(30);
  EXPECT_NEAR(crate.transform().position().y, 3.0f - free_fall(counter.steps), 1e-3f);

  Engine::get().frames(240);
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.02f);  // resting on the ground's top at 0.5
  EXPECT_NEAR(crate.transform().position().x, 0.0f, 1e-3f);
  EXPECT_LT(glm::length(body.velocity()), 0.05f);
}

TEST(RigidBody, KinematicFreezeIsExactAndReleaseRestoresTheVelocity) {
  Engine::reset();
  GameObject& bus = box("bus", {0, 20, 0});
  RigidBody& body = add_body(bus);
  body.set_velocity({2, 0, 0});
  Engine::get().frames(12);
  const glm::vec3 moving = body.velocity();
  ASSERT_LT(moving.y, -1.0f);

  body.set_kinematic(true);
  EXPECT_TRUE(body.is_kinematic());
  // A kinematic body reports zero velocity while the one it had is kept for its release.
  EXPECT_EQ(body.velocity(), glm::vec3(0));
  const glm::vec3 frozen_at = bus.transform().position();
  const glm::quat frozen_turn = bus.transform().rotation();

  // Something thrown at it, and a force on it, move it not at all.
  GameObject& thrown = box("thrown", frozen_at - glm::vec3(3, 0, 0));
  RigidBody& thrown_body = add_body(thrown);
  thrown_body.set_use_gravity(false);
  // At 10 m/s it covers 0.2 m a step, so it meets the bus well within the 100 steps. Two 1 m boxes
  // touch with their centres 1 m apart; the 0.9 below allows a little overlap.
  thrown_body.set_velocity({10, 0, 0});
  auto& counter = bus.add_component<StepCounter>();
  // Counts steps, not frames, so the freeze is tested over at least 100 real physics steps.
  while (counter.steps < 100) {
    body.add_force({5000, 0, 0});
    Engine::get().frames(1);
    ASSERT_EQ(bus.transform().position(), frozen_at) << "after step " << counter.steps;
    ASSERT_EQ(bus.transform().rotation(), frozen_turn);
  }
  EXPECT_EQ(body.velocity(), glm::vec3(0));
  EXPECT_EQ(body.angular_velocity(), glm::vec3(0));
  EXPECT_LT(thrown_body.velocity().x, 1.0f);  // it hit the bus and stopped
  EXPECT_LT(thrown.transform().position().x, frozen_at.x - 0.9f);

  body.set_kinematic(false);
  EXPECT_FALSE(body.is_kinematic());
  // Equal to the last bit: neither the forces added during the freeze nor the collision may leak
  // into the velocity given back.
  EXPECT_EQ(body.velocity(), moving);
  Engine::get().frames(2);
  EXPECT_GT(bus.transform().position().x, frozen_at.x);
  EXPECT_LT(bus.transform().position().y, frozen_at.y);
}

TEST(RigidBody, VelocitySetWhileKinematicIsTheOneItLeavesWith) {
  Engine::reset();
  GameObject& bus = box("bus", {0, 0, 0});
  RigidBody& body = add_body(bus, true);
  body.set_velocity({0, 0, 4});
  EXPECT_EQ(body.velocity(), glm::vec3(0));
  Engine::get().frames(10);
  EXPECT_EQ(bus.transform().position(), glm::vec3(0));

  body.set_use_gravity(false);
  body.set_kinematic(false);
  EXPECT_EQ(body.velocity(), glm::vec3(0, 0, 4));
  // Each step adds 4 * 0.02 = 0.08 m, so four steps are enough to pass 0.3.
  Engine::get().frames(6);
  EXPECT_GT(bus.transform().position().z, 0.3f);
}

// One way of turning gravity on or off. The setter and a plain write to the field must have the
// same effect, so the test below runs once for each.
struct GravitySwitch {
  const char* name;
  void (*turn)(RigidBody&, bool);
};

class GravityOff : public testing::TestWithParam<GravitySwitch> {};

TEST_P(GravityOff, BodyFloatsAndMovesOnlyWithItsVelocity) {
  Engine::reset();
  GameObject& crate = box("crate", {0, 2, 0});
  RigidBody& body = add_body(crate);
  GetParam().turn(body, false);
  Engine::get().frames(60);
  EXPECT_EQ(crate.transform().position(), glm::vec3(0, 2, 0));

  body.set_velocity({1, 0, 0});
  auto& counter = crate.add_component<StepCounter>();
  Engine::get().frames(60);
  EXPECT_NEAR(crate.transform().position().x, counter.steps * kStep, 1e-4f);
  EXPECT_EQ(crate.transform().position().y, 2.0f);

  GetParam().turn(body, true);
  Engine::get().frames(30);
  EXPECT_LT(crate.transform().position().y, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, GravityOff,
    testing::Values(GravitySwitch{"setter", [](RigidBody& b, bool on) { b.set_use_gravity(on); }},
                    GravitySwitch{"field", [](RigidBody& b, bool on) { b.use_gravity = on; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RigidBody, MovingItsTransformTeleportsItAndKeepsItsVelocity) {
  Engine::reset();
  GameObject& crate = box("crate", {0, 0, 0});
  RigidBody& body = add_body(crate);
  body.set_use_gravity(false);
  body.set_velocity({3, 0, 0});
  Engine::get().frames(6);

  crate.transform().set_position({20, 7, 0});
  // Added after the teleport, so it counts just the steps travelled from x 20; what the body
  // covered before is overwritten by set_position.
  auto& counter = crate.add_component<StepCounter>();
  Engine::get().frames(30);
  EXPECT_NEAR(crate.transform().position().x, 20.0f + 3.0f * kStep * counter.steps, 1e-4f);
  EXPECT_EQ(crate.transform().position().y, 7.0f);
  EXPECT_EQ(body.velocity(), glm::vec3(3, 0, 0));
}

class Pusher : public Component {
 public:
  // Pushes anew in every step, since a force acts for one step only. With a mass of 2 each push
  // adds 4 / 2 * 0.02 = 0.04 m/s.
  void fixed_update() override { game_object()->get_component<RigidBody>()->add_force({4, 0, 0}); }
};

TEST(RigidBody, ForceAcceleratesByItsMass) {
  Engine::reset();
  GameObject& crate = box("crate", {0, 0, 0});
  RigidBody& body = add_body(crate);
  // Both fields are written after the body was added, so the body has to take up later changes to
  // them.
  body.mass = 2;
  body.use_gravity = false;
  crate.add_component<Pusher>();
  auto& counter = crate.add_component<StepCounter>();
  Engine::get().frames(30);
  EXPECT_NEAR(body.velocity().x, 2.0f * kStep * counter.steps, 1e-4f);
}

TEST(RigidBody, KinematicMovePositionCarriesItsObject) {
  Engine::reset();
  GameObject& lift = box("lift", {0, 0, 0});
  RigidBody& body = add_body(lift, true);
  body.move_position({0, 2, 0});
  body.move_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  Engine::get().frames(2);
  EXPECT_NEAR(glm::distance(lift.transform().position(), glm::vec3(0, 2, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::degrees(glm::angle(lift.transform().rotation())), 90.0f, 1e-3f);
}

TEST(RigidBody, ChildCollidersShapeTheBodyAndScaleWithTheirObjects) {
  Engine::reset();
  // A 2 m box scaled ten times wide: the bus lands 6 m from its centre.
  GameObject& ground = box("ground", {0, 0, 0}, {2, 1, 2});
  ground.transform().set_local_scale({10, 1, 10});
  GameObject& bus = scene().create_object("bus");
  bus.transform().set_position({6, 5, 0});
  add_body(bus);
  // box() places the child in world space, which would leave it at the origin, so its place under
  // the bus is set afterwards in local space.
  box("floor", {0, 0, 0}, glm::vec3(1), false, &bus).transform().set_local_position({0, -1, 0});

  Engine::get().frames(300);
  // The child's 1 m box rests on the ground's top (0.5), one metre below the bus's origin.
  EXPECT_NEAR(bus.transform().position().y, 2.0f, 0.02f);
  EXPECT_NEAR(bus.transform().position().x, 6.0f, 0.01f);
}

TEST(RigidBody, BodyWithoutCollidersFallsAndTakesOnesAddedLater) {
  Engine::reset();
  box("ground", {0, 0, 0}, {10, 1, 10});
  GameObject& bus = scene().create_object("bus");
  bus.transform().set_position({0, 6, 0});
  add_body(bus);
  auto& counter = bus.add_component<StepCounter>();
  Engine::get().frames(12);
  EXPECT_NEAR(bus.transform().position().y, 6.0f - free_fall(counter.steps), 1e-3f);

  // Centred on wherever the bus has fallen to by now, so the shell has no offset and the bus comes
  // to rest at 0.5 + 0.5 = 1.
  box("shell", bus.transform().position(), glm::vec3(1), false, &bus);
  Engine::get().frames(240);
  EXPECT_NEAR(bus.transform().position().y, 1.0f, 0.02f);
}

TEST(RigidBody, LandsOnAMeshCollider) {
  Engine::reset();
  GameObject& road = scene().create_object("road");
  road.add_component<MeshCollider>().set_mesh(
      {{-5, 0.25f, -5}, {5, 0.25f, -5}, {5, 0.25f, 5}, {-5, 0.25f, 5}},
      std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
  // Comes down on the diagonal x = z, the edge the two triangles share, so it rests on both.
  GameObject& crate = box("crate", {1, 3, 1});
  add_body(crate);
  Engine::get().frames(240);
  EXPECT_NEAR(crate.transform().position().y, 0.75f, 0.02f);
}

TEST(RigidBody, DisabledBodyLeavesItsCollidersStatic) {
  Engine::reset();
  GameObject& shelf = box("shelf", {0, 3, 0}, {4, 0.5f, 4});
  RigidBody& shelf_body = add_body(shelf);
  shelf_body.set_enabled(false);
  GameObject& crate = box("crate", {0, 6, 0});
  add_body(crate);
  Engine::get().frames(240);
  EXPECT_EQ(shelf.transform().position(), glm::vec3(0, 3, 0));
  // The shelf's top is at 3 + 0.25 and the crate's half height is 0.5. The shelf holds it up with
  // nothing beneath, as its body is off.
  EXPECT_NEAR(crate.transform().position().y, 3.75f, 0.02f);

  shelf_body.set_enabled(true);  // both fall together from here
  // The crate has come to rest by now; it must start moving again once its support drops away.
  Engine::get().frames(30);
  EXPECT_LT(shelf.transform().position().y, 2.5f);
  EXPECT_LT(crate.transform().position().y, 3.25f);
}

// A body on a child object of another body (a jointed section) keeps to its own
// physics: its parent's motion does not drag it along, whichever body joined first.
TEST(RigidBody, BodyBelowAnotherBodyKeepsToItsOwnPath) {
  for (bool child_first : {false, true}) {
    Engine::reset();
    GameObject& front = box("front", {0, 5, 0});
    GameObject& rear = box("rear", {0, 5, -3}, glm::vec3(1), false, &front);
    // The order in which the two bodies join is the one difference between the rounds.
    if (child_first) add_body(rear);
    RigidBody& front_body = add_body(front);
    if (!child_first) add_body(rear);
    for (GameObject* o : {&front, &rear}) o->get_component<RigidBody>()->set_use_gravity(false);
    front_body.set_velocity({2, 0, 0});
    Engine::get().frames(60);
    EXPECT_NEAR(front.transform().position().x, 2.0f, 0.05f) << child_first;
    // As a child transform the rear would normally be carried about 2 m along x with the front;
    // its own body has to hold it in place.
    EXPECT_LT(glm::distance(rear.transform().position(), glm::vec3(0, 5, -3)), 1e-4f)
        << child_first;
  }
}

}  // namespace
}  // namespace engine
