#include "game/actors/Boarding.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/reflect/registry.h"
#include "engine/render/line_renderer.h"
#include "engine/time/clock.h"
#include "game/actors/SlidingDoor.h"
#include "game/actors/playercontoller.h"
#include "vehicle/car_controller.h"

namespace {

constexpr float kDoorOpen = 0.5f;      // a leaf slid this far lets a passenger through
constexpr float kKerbStopping = 0.2f;  // m: runs right up to the kerb by the door

float flat_distance(glm::vec3 a, glm::vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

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
  const SlidingDoor* door = nearest_door(to_door);
  if (step_ == Step::stepping_in)
    to_door = flat_distance(transform().position(), doorway_);  // it goes on in, shut or not
  else if (door)
    doorway_ = door->doorway();
  const Step was = step_;
  step_ = next(step_, door != nullptr, to_door);
  if (step_ == Step::to_door && was != Step::to_door) head_for(doorway_);
  if (step_ == Step::stepping_in) {
    if (was != Step::stepping_in) take_over_from_path();
    walk_towards(doorway_);
  }
  if (step_ == Step::aboard) board();
}

const SlidingDoor* Boarding::nearest_door(float& distance) const {
  const vehicle::CarController* bus = vehicle::CarController::active();
  if (!bus) return nullptr;
  const SlidingDoor* best = nullptr;
  for (const SlidingDoor* door : bus->game_object()->get_components_in_children<SlidingDoor>()) {
    if (door->openness() < kDoorOpen) continue;
    const float d = flat_distance(transform().position(), door->doorway());
    if (d < distance) distance = d, best = door;
  }
  return best;
}

void Boarding::head_for(glm::vec3 doorway) {
  auto* runner = game_object()->get_component<playercontoller>();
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
  if (auto* anim = game_object()->get_component<engine::Animator>()) anim->set_bool("isrun", true);
}

void Boarding::walk_towards(glm::vec3 doorway) {
  const glm::vec3 here = transform().position();
  const glm::vec3 goal{doorway.x, here.y, doorway.z};
  const float left = flat_distance(here, goal);
  const float move = std::min(left, speed * engine::Time::delta_time());
  if (left <= 0.0f) return;
  transform().look_at(goal);
  transform().set_position(here + (goal - here) * (move / left));
}

void Boarding::board() {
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
