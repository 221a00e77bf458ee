// Cost of one physics step: resting bodies that never sleep, and trigger volumes over them.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace {

using namespace engine;

BoxCollider& add_box(GameObject& object, glm::vec3 size, bool trigger) {
  auto& box = object.add_component<BoxCollider>();
  box.size = size;
  box.is_trigger = trigger;
  return box;
}

// A ground, `bodies` crates in a grid resting on it and `triggers` volumes across the rows.
PhysicsWorld& build(int bodies, int triggers) {
  Engine& engine = Engine::reset();
  Scene& scene = engine.scene();
  // With boxes centred on their objects, the ground's top is at 0.5, which is where a one-unit
  // crate at height 1 has its underside.
  add_box(scene.create_object("ground"), {200, 1, 200}, false);
  for (int i = 0; i < bodies; ++i) {
    GameObject& crate = scene.create_object("crate");
    // Ten crates to a row, 2 units apart: crate 37 stands at x 14, z 6.
    crate.transform().set_position({(i % 10) * 2.0f, 1.0f, (i / 10) * 2.0f});
    add_box(crate, glm::vec3(1), false);
    // Bullet would otherwise let crates at rest fall asleep and skip most of their work, and the
    // step would look cheaper than it is.
    crate.add_component<RigidBody>().bullet_body().forceActivationState(DISABLE_DEACTIVATION);
  }
  for (int i = 0; i < triggers; ++i) {
    GameObject& zone = scene.create_object("zone");
    // Spans x from -1 to 19, enough for a full row of crates, and zone i lies over row i.
    zone.transform().set_position({9.0f, 1.0f, i * 2.0f});
    add_box(zone, {20, 2, 1}, true);
  }
  PhysicsWorld& world = engine.system<PhysicsWorld>();
  for (int i = 0; i < 100; ++i) world.fixed_step(0.02f);  // settle
  return world;
}

void BM_StepRestingBodies(benchmark::State& state) {
  // Building and settling stay outside the timed loop. The next build resets the engine, so this
  // reference must not be kept beyond the benchmark.
  PhysicsWorld& world = build(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) world.fixed_step(0.02f);
}
BENCHMARK(BM_StepRestingBodies)->Arg(1)->Arg(100);

void BM_StepBodiesInTriggers(benchmark::State& state) {
  PhysicsWorld& world = build(100, static_cast<int>(state.range(0)));
  for (auto _ : state) world.fixed_step(0.02f);
}
// Ten zones over 100 crates cover all ten rows, ten crates in each.
BENCHMARK(BM_StepBodiesInTriggers)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
