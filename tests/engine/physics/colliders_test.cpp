/*
 * Checks that box and mesh colliders reach the physics world with the shape they were given,
 * whether by JSON through the type registry or straight from code. Each test resets the engine,
 * builds its objects, then judges by where a falling body comes to rest or by what a ray hits. The
 * ray tests run no frames at all, so the query has to take in new and changed shapes by itself.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/registry.h"
#include "engine/render/mesh.h"
#include "tests/engine/physics/physics_scene.h"

namespace engine {
namespace {

using namespace physics_test;

// Used while loading fields outside a scene: a field that refers to another object ends in fail(),
// which must not return, as there is no object to hand back.
struct NoObjects : LoadContext {
  GameObject& object(std::string_view id) override { fail("no object " + std::string(id)); }
};

// Creates a component by its registered name and fills it as a scene file would.
Component& from_scene_data(GameObject& object, const std::string& type,
                           const nlohmann::json& fields) {
  const TypeInfo* info = TypeRegistry::get().find(type);
  if (!info || !info->create) throw std::runtime_error(type + " is not registered");
  // The component is filled while it belongs to no object and attached last, so attach() meets the
  // loaded values and not the defaults.
  std::shared_ptr<Component> component = info->create();
  NoObjects context;
  // A json object iterates in key order, not in the order written, so center is loaded before
  // size. An unknown name throws instead of being skipped.
  for (const auto& [name, value] : fields.items()) {
    const FieldInfo* field = info->field(name);
    if (!field) throw std::runtime_error(type + " has no field " + name);
    field->load(*component, value, context);
  }
  return object.attach(std::move(component));
}

TEST(Colliders, SceneDataBuildsBodiesAndColliders) {
  Engine::reset();
  GameObject& road = scene().create_object("road");
  from_scene_data(road, "MeshCollider",
                  {{"vertices", {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}},
                   {"indices", {0, 2, 1, 0, 3, 2}}});
  GameObject& bus = scene().create_object("bus");
  bus.transform().set_position({0, 4, 0});
  from_scene_data(bus, "BoxCollider", {{"size", {2, 1, 4}}, {"center", {0, 0.5, 0}}});
  auto& body = static_cast<RigidBody&>(from_scene_data(
      bus, "RigidBody", {{"mass", 5}, {"use_gravity", true}, {"is_kinematic", false}}));
  GameObject& stop = scene().create_object("stop");
  from_scene_data(stop, "BoxCollider", {{"is_trigger", true}});

  EXPECT_TRUE(stop.get_component<BoxCollider>()->is_trigger);
  EXPECT_FLOAT_EQ(body.mass, 5.0f);
  Engine::get().frames(240);
  // The box's bottom (centre 0.5 up, half height 0.5) rests on the road.
  EXPECT_NEAR(bus.transform().position().y, 0.0f, 0.02f);

  // The setter, the field's text form and a call by method name must all act on the same kinematic
  // state, so each change is read back by another route.
  const TypeInfo* type = TypeRegistry::get().find("RigidBody");
  body.set_kinematic(true);
  EXPECT_EQ(type->field("is_kinematic")->to_text(body), "true");
  ASSERT_TRUE(type->field("is_kinematic")->from_text(body, "false"));
  EXPECT_FALSE(body.is_kinematic());
  EXPECT_EQ(call_method(body, "set_kinematic", true), "");
  EXPECT_TRUE(body.is_kinematic());
}

TEST(Colliders, MeshWithBadIndicesKeepsItsGoodTriangles) {
  Engine::reset();
  GameObject& road = scene().create_object("road");
  // Seven indices: 0, 2, 1 is whole; 0, 3, 9 names a vertex past the four given; the last 7 has no
  // partners. Just the first triangle remains, covering the half where x > z.
  road.add_component<MeshCollider>().set_mesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                              std::vector<int>{0, 2, 1, 0, 3, 9, 7});
  PhysicsWorld& world = Engine::get().system<PhysicsWorld>();
  EXPECT_TRUE(world.raycast({2, 1, -2}, {2, -1, -2}));   // over the good triangle
  EXPECT_FALSE(world.raycast({-2, 1, 2}, {-2, -1, 2}));  // over the one left out
}

TEST(Colliders, HeightfieldCollidesWhereItIsDrawn) {
  Engine::reset();
  // Rows run along x, one row per z line; the cell from x 0..10, z 10..20 is a hole.
  const nlohmann::json ground = {{"shape", "heightfield"},
                                 {"xs", {0, 10, 20}},
                                 {"zs", {0, 10, 20}},
                                 {"heights", {0, 1, 2, 0, 1, 2, 4, 5, 6}},
                                 {"holes", {{0, 10, 10, 20}}}};
  GameObject& land = scene().create_object("land");
  auto& collider =
      static_cast<MeshCollider&>(from_scene_data(land, "MeshCollider", {{"mesh", ground}}));
  EXPECT_EQ(collider.mesh, MeshLibrary::get().build(ground));  // the very mesh that is drawn
  // Four cells less the hole leave three, each of two triangles with three indices: 18.
  EXPECT_EQ(collider.triangles().indices.size(), 3u * 2 * 3);
  PhysicsWorld& world = Engine::get().system<PhysicsWorld>();
  // In the cell from 10 to 20 on both axes the corner heights 1, 2, 5 and 6 lie in one plane, so
  // at (12, 12) the height is 1 + 0.2 * 1 + 0.2 * 4 = 2.
  const struct {
    glm::vec2 at;
    float height;  // worked out by hand from the corners of the triangle under `at`
  } cases[] = {{{5, 5}, 0.5f}, {{15, 5}, 1.5f}, {{12, 12}, 2.0f}, {{18, 18}, 5.0f}};
  for (const auto& c : cases) {
    auto hit = world.raycast({c.at.x, 20, c.at.y}, {c.at.x, -20, c.at.y});
    ASSERT_TRUE(hit) << c.at.x << ", " << c.at.y;
    EXPECT_NEAR(hit->point.y, c.height, 1e-3f) << c.at.x << ", " << c.at.y;
  }
  EXPECT_FALSE(world.raycast({5, 20, 15}, {5, -20, 15}));  // through the hole
}

TEST(Colliders, ChangedSizeTakesEffectAfterShapeChanged) {
  Engine::reset();
  GameObject& wall = box("wall", {0, 0, 0});
  PhysicsWorld& world = Engine::get().system<PhysicsWorld>();
  ASSERT_NEAR(world.raycast({0, 5, 0}, {0, -5, 0})->point.y, 0.5f, 1e-4f);
  auto* collider = wall.get_component<BoxCollider>();
  collider->size = {1, 3, 1};
  collider->shape_changed();
  EXPECT_NEAR(world.raycast({0, 5, 0}, {0, -5, 0})->point.y, 1.5f, 1e-4f);
  // Scale needs no shape_changed(): the next query picks it up, putting the top at 3 * 2 / 2 = 3.
  wall.transform().set_local_scale({1, 2, 1});
  EXPECT_NEAR(world.raycast({0, 5, 0}, {0, -5, 0})->point.y, 3.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
