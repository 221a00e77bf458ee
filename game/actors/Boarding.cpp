/*
 * Takes a passenger from waiting to aboard: update measures the distance to a door, next chooses
 * the step, and update acts on it. Up to the door the path runner moves the figure; from
 * stepping_in on, this class moves it in straight steps.
 */
#include "game/actors/Boarding.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/reflect/registry.h"
#include "engine/render/line_renderer.h"
#include "game/actors/SlidingDoor.h"
#include "game/actors/passenger_steps.h"
#include "game/actors/playercontoller.h"

namespace {
constexpr float kKerbStopping = 0.2f;  // m: runs right up to the kerb by the door
}  // namespace

// Only decides and changes nothing. With reach 10 and step_in 2, an open door 12 away gives
// waiting, 6 gives to_door and 1.5 gives stepping_in, even straight from waiting. A door that
// shuts sends to_door back to waiting, but stepping_in and aboard never go back.
Boarding::Step Boarding::next(Step now, bool door_open, float to_door) const {
  switch (now) {
    case Step::aboard:
      return Step::aboard;
    case Step::stepping_in:
      return to_door <= aboard_at ? Step::aboard : Step::stepping_in;
    case Step::waiting:
    case Step::to_door:
      break;
  }
  if (!door_open || to_door > reach) return Step::waiting;
  return to_door <= step_in ? Step::stepping_in : Step::to_door;
}

void Boarding::update() {
  if (step_ == Step::aboard) return;
  float to_door = INFINITY;
  const SlidingDoor* door = nullptr;
  if (step_ == Step::stepping_in) {  // it goes on in, shut or not
    // Uses the doorway remembered from the update that began the step; door stays null here, which
    // next ignores in this step.
    to_door = actors::flat_distance(transform().position(), doorway_);
  } else {
    door = actors::nearest_open_door(transform().position(), to_door);
    if (door) doorway_ = door->doorway();
  }
  const Step was = step_;
  step_ = next(step_, door != nullptr, to_door);
  // Sent on entry only, so the runner gets one destination per approach, not one per frame.
  if (step_ == Step::to_door && was != Step::to_door) head_for(doorway_);
  if (step_ == Step::stepping_in) {
    // The path must let go before the first straight step, or the agent and step_towards could
    // both move the figure.
    if (was != Step::stepping_in) take_over_from_path();
    actors::step_towards(transform(), {doorway_.x, transform().position().y, doorway_.z}, speed);
  }
  if (step_ == Step::aboard) board();
}

void Boarding::head_for(glm::vec3 doorway) {
  auto* runner = game_object()->get_component<playercontoller>();
  // Without a runner nothing walks the figure, yet it can still board if a door opens within
  // step_in.
  if (!runner) return;
  if (auto* agent = game_object()->get_component<engine::NavMeshAgent>())
    agent->stopping_distance = kKerbStopping;
  // The marker on the ground under the doorway: the agent runs to the kerb nearest it.
  runner->Setdestitation({doorway.x, transform().position().y, doorway.z});
}

void Boarding::take_over_from_path() {
  if (auto* runner = game_object()->get_component<playercontoller>()) {
    runner->set_enabled(false);
    if (engine::GameObject* marker = runner->Clickmarkobject.get()) marker->set_active(false);
    if (engine::LineRenderer* line = runner->mylineRender.get()) line->set_position_count(0);
  }
  if (auto* agent = game_object()->get_component<engine::NavMeshAgent>()) agent->set_enabled(false);
  // The figure is still moving although its runner is off, so the run animation is set here.
  if (auto* anim = game_object()->get_component<engine::Animator>()) anim->set_bool("isrun", true);
}

void Boarding::board() {
  // Without a group only this object is hidden. The aboard test at the top of update keeps this
  // from running twice.
  engine::GameObject* gone = group.get() ? group.get() : game_object();
  gone->set_active(false);
}

REGISTER_COMPONENT(Boarding, "Boarding") {
  t.field("group", &Boarding::group)
      .field("reach", &Boarding::reach)
      .field("step_in", &Boarding::step_in)
      .field("speed", &Boarding::speed)
      .field("aboard_at", &Boarding::aboard_at);
}
