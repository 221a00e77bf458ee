/*
 * Sends a walker round a wall to a stand and checks what its controller does with the agent,
 * animator, marker and drawn line. The first frame after activation finds the stand and gives the
 * agent its destination; ClickToMove then sets the run flag and shows the marker, and arrival
 * undoes both. While the agent has a path, the line is redrawn each frame from the walker's
 * position, and afterwards it is left alone.
 */
#include "game/actors/playercontoller.h"

#include <gtest/gtest.h>

#include "../../engine/nav/obstacle_scene.h"
#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/line_renderer.h"

namespace {

using engine::Engine;
using engine::GameObject;

constexpr double kFrame = 1.0 / 60.0;

// A passenger west of the wall, the stop zone east of it.
class WalkerScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    nav_test::obstacle_scene();
    // The controller is not handed a target, so it has to find this object itself; with no stand
    // in the scene its target stays null.
    GameObject& stand = scene().create_object("Stand");
    stand.tag = "stand";
    stand.transform().set_position({6, 1, 0});
    holder = &scene().create_object("Visual");
    marker = &scene().create_object("Marker");
    marker->set_active(false);
    line_object = &scene().create_object("Path");
    line = &line_object->add_component<engine::LineRenderer>();
    walker = &scene().create_object("Walker");
    // Kept inactive until the agent, animator and references are in place, because the
    // controller's set-up starts with activation.
    walker->set_active(false);
    walker->transform().set_position({-6, 0, 0});
    agent = &walker->add_component<engine::NavMeshAgent>();
    agent->speed = 3.0f;
    agent->stopping_distance = 0.2f;
    anim = &walker->add_component<engine::Animator>();
    anim->states = {"idle", "run"};
    controller = &walker->add_component<playercontoller>();
    controller->mylineRender.reset(line);
    controller->Clickmarkobject.reset(marker);
    controller->visualobject.reset(holder);
    walker->set_active(true);
  }
  engine::Scene& scene() { return Engine::get().scene(); }
  glm::vec3 at() const { return walker->transform().position(); }

  // Plain pointers to what the scene owns. They are of no use after another Engine::reset, so the
  // test without a stand builds its own walker.
  GameObject* holder = nullptr;
  GameObject* marker = nullptr;
  GameObject* line_object = nullptr;
  GameObject* walker = nullptr;
  engine::LineRenderer* line = nullptr;
  engine::NavMeshAgent* agent = nullptr;
  engine::Animator* anim = nullptr;
  playercontoller* controller = nullptr;
};

TEST_F(WalkerScene, RunsAroundTheWallToTheStopZoneDrawingItsPathFromWhereItIs) {
  Engine::get().frame(kFrame);  // set-up: the agent heads for the stand at once
  // The path is drawn before ClickToMove is called; that call adds the run flag and the marker.
  EXPECT_EQ(line->position_count() > 0, true);
  controller->ClickToMove();
  EXPECT_TRUE(anim->get_bool("isrun"));
  EXPECT_TRUE(marker->active_self());
  // While shown, the marker hangs under the holder and not the moving walker, so it stays at the
  // target. On arrival it goes to the walker.
  EXPECT_EQ(marker->transform().parent(), &holder->transform());
  EXPECT_NEAR(glm::distance(marker->transform().position(), glm::vec3(6, 1, 0)), 0.0f, 1e-4f);

  float widest = 0.0f;
  int frames = 0;
  // 900 frames are 15 seconds, enough for 45 units at speed 3, while the straight line is 12.
  // Running out of frames means the walker is stuck.
  for (; frames < 900 && glm::distance(agent->destination(), at()) > agent->stopping_distance;
       ++frames) {
    Engine::get().frame(kFrame);
    ASSERT_FALSE(nav_test::inside_wall(at())) << "frame " << frames;
    widest = std::max(widest, std::abs(at().z));
    // The path can be gone on the arrival frame, when the line is no longer updated.
    if (agent->has_path()) {
      // The drawn path starts at the walker and ends where it is going.
      ASSERT_GE(line->position_count(), 2);
      EXPECT_EQ(line->get_position(0), at());
      EXPECT_NEAR(
          glm::distance(line->get_position(line->position_count() - 1), agent->destination()), 0.0f,
          0.01f);
    }
  }
  EXPECT_LT(frames, 900);
  EXPECT_GT(widest, nav_test::kWallHalf.y);  // it went round the end of the wall
  EXPECT_NEAR(at().x, 6.0f, 0.3f);
  // The destination is the ground under the stand, which stands a metre up.
  EXPECT_NEAR(agent->destination().y, 0.0f, 0.2f);

  // The loop ends as soon as the distance is small enough; this frame lets the controller notice
  // the arrival too.
  Engine::get().frame(kFrame);
  EXPECT_FALSE(anim->get_bool("isrun"));
  EXPECT_FALSE(marker->active_self());
  EXPECT_EQ(marker->transform().parent(), &walker->transform());
  const int drawn = line->position_count();
  Engine::get().frame(kFrame);
  EXPECT_EQ(line->position_count(), drawn);  // left as last drawn

  // A later call shows the marker at the target again.
  controller->ClickToMove();
  EXPECT_TRUE(marker->active_self());
  EXPECT_TRUE(anim->get_bool("isrun"));
}

TEST_F(WalkerScene, PolylineShortensAsTheWalkerGoes) {
  Engine::get().frame(kFrame);
  controller->ClickToMove();
  Engine::get().frame(kFrame);
  const glm::vec3 first = line->get_position(0);
  for (int i = 0; i < 60; ++i) Engine::get().frame(kFrame);
  EXPECT_EQ(line->get_position(0), at());
  // A second at speed 3 covers up to 3 units; 2.5 leaves room for getting up to speed and for
  // bends.
  EXPECT_GT(glm::distance(first, line->get_position(0)), 2.5f);
}

TEST_F(WalkerScene, SetUpWithoutAStandLeavesTheWalkerWhereItIs) {
  // Drops the fixture's scene, and the stand with it.
  Engine::reset();
  nav_test::obstacle_scene();
  GameObject& lone = Engine::get().scene().create_object("Walker");
  lone.transform().set_position({-6, 0, 0});
  lone.add_component<engine::NavMeshAgent>();
  auto& c = lone.add_component<playercontoller>();
  for (int i = 0; i < 30; ++i) Engine::get().frame(kFrame);
  EXPECT_EQ(c.target.get(), nullptr);
  EXPECT_EQ(lone.transform().position(), glm::vec3(-6, 0, 0));
  c.ClickToMove();  // no target: nothing to walk to
  EXPECT_EQ(lone.transform().position(), glm::vec3(-6, 0, 0));
}

TEST_F(WalkerScene, ASingleCornerPathDrawsOnlyTheWalker) {
  Engine::get().frame(kFrame);
  // Three old points show that drawing replaces the whole line, not just its first point.
  line->set_positions({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
  agent->reset_path();
  controller->Drawpath();
  ASSERT_EQ(line->position_count(), 1);
  EXPECT_EQ(line->get_position(0), at());
}

}  // namespace
