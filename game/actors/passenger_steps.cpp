/*
 * Finds an open door on the active bus and walks a passenger towards a point in straight steps.
 * Distances are taken on the x-z plane, so height affects neither which door is nearest nor how
 * long a step is.
 */
#include "game/actors/passenger_steps.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/time/clock.h"
#include "game/actors/SlidingDoor.h"
#include "vehicle/car_controller.h"

namespace actors {
namespace {
constexpr float kDoorOpen = 0.5f;  // a leaf slid this far lets a passenger through
}  // namespace

float flat_distance(glm::vec3 a, glm::vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

const SlidingDoor* nearest_open_door(glm::vec3 from, float& distance) {
  // Infinity lets the first open door win, and is what the caller gets along with nullptr.
  distance = INFINITY;
  const vehicle::CarController* bus = vehicle::CarController::active();
  // The shared count spares searching the bus's children while all doors are shut.
  if (!bus || !SlidingDoor::any_ajar()) return nullptr;
  const SlidingDoor* best = nullptr;
  for (const SlidingDoor* door : bus->game_object()->get_components_in_children<SlidingDoor>()) {
    if (door->openness() < kDoorOpen) continue;
    const float d = flat_distance(from, door->doorway());
    if (d < distance) distance = d, best = door;
  }
  return best;
}

float step_towards(engine::Transform& walker, glm::vec3 goal, float speed) {
  const glm::vec3 here = walker.position();
  const float left = flat_distance(here, goal);
  if (left <= 0.0f) return 0.0f;
  const float move = std::min(left, speed * engine::Time::delta_time());
  // Aiming at a point at the walker's own height keeps it from tilting up or down.
  walker.look_at({goal.x, here.y, goal.z});
  // One fraction scales all three axes: moving 1 m of 4 also covers a quarter of the height
  // difference.
  walker.set_position(here + (goal - here) * (move / left));
  return left - move;
}

}  // namespace actors
