/*
 * Steers a navigation agent to a destination and keeps the animator, path line and marker in step
 * with it. Setdestitation begins a run: it sets the run flag, places the marker and gives the
 * agent its goal. update redraws the path on the way and ends the run once the destination is
 * within the agent's stopping distance. start comes first, since it looks up the agent, the
 * animator and the target.
 */
#include "game/actors/playercontoller.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/reflect/registry.h"
#include "engine/render/line_renderer.h"

void playercontoller::start() {
  target.reset(engine::Engine::get().scene().find_with_tag("stand"));
  myagaent.reset(game_object()->get_component<engine::NavMeshAgent>());
  myanim.reset(game_object()->get_component<engine::Animator>());
  if (engine::LineRenderer* line = mylineRender.get()) line->set_position_count(0);
  engine::GameObject* goal = target.get();
  if (!goal) return;
  // The agent gets its goal directly here, so start itself touches neither the run flag nor the
  // marker; Setdestitation handles those.
  if (engine::NavMeshAgent* agent = myagaent.get())
    agent->set_destination(goal->transform().position());
}

void playercontoller::update() {
  engine::NavMeshAgent* agent = myagaent.get();
  if (!agent) return;
  // This is the straight-line distance with height included, not the length of path remaining.
  const float left = glm::distance(agent->destination(), transform().position());
  if (left <= agent->stopping_distance) {
    if (engine::GameObject* marker = Clickmarkobject.get()) {
      marker->set_active(false);
      // The hidden marker goes back under the passenger until Setdestitation moves it to
      // visualobject again.
      marker->transform().set_parent(&transform());
    }
    set_running(false);
  } else if (agent->has_path()) {
    Drawpath();
  }
}

void playercontoller::ClickToMove() {
  if (engine::GameObject* goal = target.get()) Setdestitation(goal->transform().position());
}

void playercontoller::Setdestitation(glm::vec3 point) {
  set_running(true);
  if (engine::GameObject* marker = Clickmarkobject.get()) {
    // The parent is changed before the position is set, so the marker ends at the given point
    // whatever the change of parent did to it.
    if (engine::GameObject* holder = visualobject.get())
      marker->transform().set_parent(&holder->transform());
    marker->set_active(true);
    marker->transform().set_position(point);
  }
  if (engine::NavMeshAgent* agent = myagaent.get()) agent->set_destination(point);
}

void playercontoller::Drawpath() {
  engine::LineRenderer* line = mylineRender.get();
  engine::NavMeshAgent* agent = myagaent.get();
  if (!line || !agent) return;
  const std::vector<glm::vec3> corners = agent->path_corners();
  line->set_position_count(static_cast<int>(corners.size()));
  // The first point is the passenger's present position instead of the path's first corner, so the
  // line starts where it stands.
  line->set_position(0, transform().position());
  if (corners.size() < 2) return;
  for (size_t i = 1; i < corners.size(); ++i) line->set_position(static_cast<int>(i), corners[i]);
}

// Without an animator this does nothing, and the agent still moves the passenger.
void playercontoller::set_running(bool running) {
  if (engine::Animator* anim = myanim.get()) anim->set_bool("isrun", running);
}

REGISTER_COMPONENT(playercontoller, "playercontoller") {
  t.field("myagaent", &playercontoller::myagaent)
      .field("myanim", &playercontoller::myanim)
      .field("mylineRender", &playercontoller::mylineRender)
      .field("Clickmarkobject", &playercontoller::Clickmarkobject)
      .field("visualobject", &playercontoller::visualobject)
      .field("target", &playercontoller::target)
      .method("ClickToMove", &playercontoller::ClickToMove)
      .method("Drawpath", &playercontoller::Drawpath);
}
