#include "engine/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/time/clock.h"
#include "obstacle_scene.h"

namespace {

using engine::Engine;

class NavMeshTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::reset(); }
};

// True when the straight segment a-b passes through the wall.
bool crosses_wall(glm::vec3 a, glm::vec3 b) {
  for (int i = 0; i <= 100; ++i)
    if (nav_test::inside_wall(glm::mix(a, b, i / 100.0f))) return true;
  return false;
}

TEST_F(NavMeshTest, PathFromOneSideOfTheWallToTheOtherBendsAroundAnEnd) {
  engine::NavMesh& mesh = nav_test::obstacle_scene();
  ASSERT_TRUE(mesh.built());
  EXPECT_GT(mesh.polygon_count(), 0);
  const std::vector<glm::vec3> path = mesh.find_path({-6, 0, 0}, {6, 0, 0});
  ASSERT_GE(path.size(), 3u);
  EXPECT_NEAR(path.front().x, -6.0f, 0.01f);
  EXPECT_NEAR(glm::distance(path.back(), glm::vec3(6, 0, 0)), 0.0f, 0.2f);
  float widest = 0.0f;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    EXPECT_FALSE(crosses_wall(path[i], path[i + 1])) << "segment " << i;
    widest = std::max(widest, std::abs(path[i].z));
  }
  // Around the end of the wall, kept an agent's radius clear of it.
  EXPECT_GT(widest, nav_test::kWallHalf.y + 0.25f);
}

// A mesh that starts with its first frame has Recast run on a worker; asking it anything waits
// for the worker, and what it made is the mesh a build at once makes.
TEST_F(NavMeshTest, MeshLeftToAWorkerAtStartIsTheMeshABuildAtOnceMakes) {
  const engine::NavMesh& at_once = nav_test::obstacle_scene();
  engine::GameObject& area = Engine::get().scene().create_object("LaterArea");
  area.transform().set_position({0, 1, 0});
  auto& later = area.add_component<engine::NavMesh>();
  later.size = at_once.size;
  Engine::get().frame(1.0 / 60.0);
  ASSERT_TRUE(later.built());
  EXPECT_EQ(later.polygon_count(), at_once.polygon_count());
  const glm::vec3 points[] = {{-6, 0, 0}, {6, 0, 0}, {-6, 0, 6}, {3, 0, -8}, {0, 2, 0}};
  for (glm::vec3 from : points) {
    EXPECT_EQ(later.nearest_point(from), at_once.nearest_point(from));
    for (glm::vec3 to : points) EXPECT_EQ(later.find_path(from, to), at_once.find_path(from, to));
  }
}

TEST_F(NavMeshTest, ObstacleTopAndOutsideTheBoxAreNotWalkable) {
  engine::NavMesh& mesh = nav_test::obstacle_scene();
  // The wall's top is 2 m up: no agent climbs there, so the nearest ground is beside it.
  std::optional<glm::vec3> onto_wall = mesh.nearest_point({0, 2, 0});
  ASSERT_TRUE(onto_wall.has_value());
  EXPECT_LT(onto_wall->y, 0.5f);
  EXPECT_FALSE(nav_test::inside_wall(*onto_wall));
  EXPECT_FALSE(mesh.contains({0, 0, 10.5f}));
  EXPECT_TRUE(mesh.contains({0, 0, 9.5f}));
  EXPECT_EQ(engine::NavMesh::containing({0, 0, 9.5f}), &mesh);
  EXPECT_EQ(engine::NavMesh::containing({30, 0, 0}), nullptr);
}

TEST_F(NavMeshTest, AgentOffTheMeshPlansNothing) {
  nav_test::obstacle_scene();
  engine::GameObject& walker = Engine::get().scene().create_object("Walker");
  walker.transform().set_position({40, 0, 0});
  auto& agent = walker.add_component<engine::NavMeshAgent>();
  EXPECT_FALSE(agent.set_destination({6, 0, 0}));
  EXPECT_FALSE(agent.has_path());
  Engine::get().frame(0.5);
  EXPECT_EQ(walker.transform().position(), glm::vec3(40, 0, 0));
}

TEST_F(NavMeshTest, AgentStopsItsStoppingDistanceShortOfTheDestination) {
  nav_test::obstacle_scene();
  engine::GameObject& walker = Engine::get().scene().create_object("Walker");
  walker.transform().set_position({-6, 0, 6});
  auto& agent = walker.add_component<engine::NavMeshAgent>();
  agent.speed = 2.0f;
  agent.stopping_distance = 1.0f;
  ASSERT_TRUE(agent.set_destination({6, 0, 6}));
  for (int i = 0; i < 600 && agent.has_path(); ++i) Engine::get().frame(1.0 / 60.0);
  EXPECT_FALSE(agent.has_path());
  EXPECT_NEAR(glm::distance(walker.transform().position(), agent.destination()), 1.0f, 0.05f);
  // Facing the way it went: along +x.
  EXPECT_GT(walker.transform().forward().x, 0.99f);
}

}  // namespace
