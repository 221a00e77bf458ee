/*
 * Checks what a raycast reports and that it finds colliders where they stand at the moment of
 * asking. The tests about moving first run frames so that the world has placed the boxes, then
 * move something and cast again with no frame in between. A miss at the old place together with a
 * hit at the new one shows that the query itself brought the change in.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_scene.h"

namespace engine {
namespace {

using namespace physics_test;

// Looked up on every call, so a test that resets the engine in a loop never holds a reference from
// an earlier round.
PhysicsWorld& world() {
  return Engine::get().system<PhysicsWorld>();
}

TEST(Raycast, FindsTheNearestSolidColliderWithItsPointAndNormal) {
  Engine::reset();
  GameObject& ground = box("ground", {0, 0, 0}, {10, 1, 10});
  box("fog", {0, 2, 0}, glm::vec3(2), true);  // triggers are looked through
  GameObject& pillar = box("pillar", {3, 1, 0}, {1, 1, 1});

  // Nothing has stepped yet: the query brings new colliders in itself.
  auto down = world().raycast({0, 5, 0}, {0, -5, 0});
  ASSERT_TRUE(down);
  EXPECT_EQ(down->collider, ground.get_component<BoxCollider>());
  EXPECT_NEAR(down->point.y, 0.5f, 1e-4f);
  // Distance is in metres along the ray, 5 - 0.5, not a fraction of its 10 m length.
  EXPECT_NEAR(down->distance, 4.5f, 1e-4f);
  EXPECT_NEAR(glm::distance(down->normal, glm::vec3(0, 1, 0)), 0.0f, 1e-4f);

  auto sideways = world().raycast({0, 1, 0}, {10, 1, 0});
  ASSERT_TRUE(sideways);
  EXPECT_EQ(sideways->collider, pillar.get_component<BoxCollider>());
  EXPECT_NEAR(sideways->point.x, 2.5f, 1e-4f);
  EXPECT_NEAR(glm::distance(sideways->normal, glm::vec3(-1, 0, 0)), 0.0f, 1e-4f);

  EXPECT_FALSE(world().raycast({20, 5, 0}, {20, -5, 0}));
}

TEST(Raycast, NamesTheChildColliderOfABodyAndCanSkipTheBody) {
  Engine::reset();
  GameObject& ground = box("ground", {0, 0, 0}, {10, 1, 10});
  GameObject& bus = scene().create_object("bus");
  bus.transform().set_position({0, 3, 0});
  // Kinematic, so the bus still hangs at y 3 after the frames below.
  RigidBody& body = add_body(bus, true);
  box("front", {0, 3, 0}, glm::vec3(1), false, &bus);
  GameObject& rear = box("rear", {2, 3, 0}, glm::vec3(1), false, &bus);
  Engine::get().frames(2);

  auto hit = world().raycast({2, 10, 0}, {2, -10, 0});
  ASSERT_TRUE(hit);
  // The bus object has no collider of its own: the hit has to name the child's box, although the
  // body belongs to the parent.
  EXPECT_EQ(hit->collider, rear.get_component<BoxCollider>());
  EXPECT_NEAR(hit->point.y, 3.5f, 1e-4f);

  // Passing the body leaves out the child colliders that belong to it, so the same ray goes on to
  // the ground.
  auto past = world().raycast({2, 10, 0}, {2, -10, 0}, &body);
  ASSERT_TRUE(past);
  EXPECT_EQ(past->collider, ground.get_component<BoxCollider>());
}

TEST(Raycast, SeesCollidersWhereCodeMovedThem) {
  Engine::reset();
  GameObject& crate = box("crate", {0, 0, 0});
  Engine::get().frames(2);
  crate.transform().set_position({0, 0, 8});
  EXPECT_FALSE(world().raycast({0, 5, 0}, {0, -5, 0}));
  auto hit = world().raycast({0, 5, 8}, {0, -5, 8});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
}

// Colliders are placed again only when their pose changed: every way code can move one
// must reach the world, whichever transform of the chain it touches.
TEST(Raycast, SeesCollidersMovedThroughTheirChain) {
  struct Case {
    const char* how;
    void (*move)(GameObject& holder, GameObject& crate, GameObject& elsewhere);
  };
  const Case cases[] = {
      {"its parent moved",
       [](GameObject& holder, GameObject&, GameObject&) {
         holder.transform().set_position({0, 0, 8});
       }},
      {"its grandparent turned",
       [](GameObject& holder, GameObject&, GameObject&) {
         // The holder stands at z 0 under a parent at z 4, so its local z is -4. Half a turn about
         // y makes that +4, and it ends at 4 + 4 = 8.
         holder.transform().parent()->set_euler_angles({0, 180, 0});
       }},
      {"moved under a parent at the new place",
       [](GameObject&, GameObject& crate, GameObject& elsewhere) {
         // False keeps the crate's local pose, which is zero here, so it jumps to elsewhere's
         // place at z 8.
         crate.transform().set_parent(&elsewhere.transform(), false);
       }},
      {"its parent moved while the crate was switched off",
       [](GameObject& holder, GameObject& crate, GameObject&) {
         // The move happens while the collider is off, so switching it on again must not bring
         // back the old pose.
         crate.get_component<BoxCollider>()->set_enabled(false);
         holder.transform().set_position({0, 0, 8});
         crate.get_component<BoxCollider>()->set_enabled(true);
       }},
      {"its parent moved while hidden",
       [](GameObject& holder, GameObject&, GameObject&) {
         holder.set_active(false);
         Engine::get().frames(2);
         holder.transform().set_position({0, 0, 8});
         holder.set_active(true);
       }},
  };
  for (const Case& c : cases) {
    Engine::reset();
    GameObject& top = scene().create_object("top");
    top.transform().set_position({0, 0, 4});
    GameObject& holder = scene().create_object("holder", &top);
    holder.transform().set_position({0, 0, 0});
    GameObject& crate = box("crate", {0, 0, 0}, glm::vec3(1), false, &holder);
    GameObject& elsewhere = scene().create_object("elsewhere");
    elsewhere.transform().set_position({0, 0, 8});
    Engine::get().frames(2);
    // The crate must first be found at the old spot; otherwise the miss after the move would prove
    // nothing.
    ASSERT_TRUE(world().raycast({0, 5, 0}, {0, -5, 0})) << c.how;

    c.move(holder, crate, elsewhere);
    EXPECT_FALSE(world().raycast({0, 5, 0}, {0, -5, 0})) << c.how;
    auto hit = world().raycast({0, 5, 8}, {0, -5, 8});
    ASSERT_TRUE(hit) << c.how;
    EXPECT_EQ(hit->collider, crate.get_component<BoxCollider>()) << c.how;
  }
}

}  // namespace
}  // namespace engine
