// The passengers of the first city level's stops find their way on the real
// navigation meshes of the shipped level: those of the current stop run to its
// stand zone, around the shelter, and the next stop's wait until it is current.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "game/actors/playercontoller.h"
#include "game/frontend/level_start.h"

namespace {

TEST(CityWalkers, FirstStopsPassengersRunToItsStandAndTheSecondStopsWait) {
  engine::Engine::reset();
  engine::SceneManager::get().load_build_list("build.json");
  ASSERT_TRUE(start_level(0, 0));
  engine::Scene& scene = engine::Engine::get().scene();
  engine::GameObject* stand = scene.find("Levels/Level1/Route/AvenueStop/Marker/Stand");
  ASSERT_NE(stand, nullptr);
  ASSERT_EQ(scene.find("Levels/Level1/Route/NorthStreetStop/Marker"), nullptr);  // not current

  std::vector<playercontoller*> walkers = scene.find_components<playercontoller>();
  ASSERT_EQ(walkers.size(), 3u);
  engine::Engine::get().frames(2);
  for (playercontoller* w : walkers) {
    EXPECT_EQ(w->target.get(), stand);
    ASSERT_TRUE(w->myagaent->has_path()) << w->game_object()->name;
    EXPECT_GE(w->myagaent->path_corners().size(), 3u) << "straight through the shelter";
  }
  engine::Engine::get().frames(10 * 60);
  for (playercontoller* w : walkers) {
    engine::NavMeshAgent& agent = *w->myagaent;
    EXPECT_FALSE(agent.has_path());
    EXPECT_LE(glm::distance(agent.destination(), w->transform().position()),
              agent.stopping_distance + 1e-3f);
    // At the kerb beside the stand zone, not out in the bus lane.
    EXPECT_LT(glm::distance(w->transform().position(), stand->transform().position()), 6.0f);
    EXPECT_FALSE(w->Clickmarkobject->active_self());
  }
  for (engine::NavMesh* mesh : scene.find_components<engine::NavMesh>())
    EXPECT_GT(mesh->polygon_count(), 0);
}

// A stop a level generator puts beside a country road, with no pavement about it:
// its own platform is the ground its passengers run over to the stand zone.
TEST(CityWalkers, AStopOnBareGroundStillGetsItsPassengersToTheStand) {
  engine::Engine::reset();
  engine::Scene& scene = engine::Engine::get().scene();
  engine::GameObject& ground = scene.create_object("Ground");
  ground.transform().set_position({0, -0.5f, 0});
  ground.add_component<engine::BoxCollider>().size = {80, 1, 80};
  engine::GameObject& stop = engine::instantiate_prefab(scene, "prefabs/env/bus_stop.json");
  engine::GameObject* stand = scene.find("BusStop/Marker/Stand");
  ASSERT_NE(stand, nullptr);
  ASSERT_TRUE(stop.active_in_hierarchy());

  std::vector<playercontoller*> walkers = scene.find_components<playercontoller>();
  ASSERT_EQ(walkers.size(), 3u);
  engine::Engine::get().frames(2);
  for (playercontoller* w : walkers) ASSERT_TRUE(w->myagaent->has_path()) << w->game_object()->name;
  engine::Engine::get().frames(10 * 60);
  for (playercontoller* w : walkers) {
    engine::NavMeshAgent& agent = *w->myagaent;
    EXPECT_LE(glm::distance(agent.destination(), w->transform().position()),
              agent.stopping_distance + 1e-3f)
        << w->game_object()->name;
    EXPECT_LT(glm::distance(w->transform().position(), stand->transform().position()), 6.0f);
  }
}

}  // namespace
