#pragma once
// How passengers at a stop get on and off the bus the player drives: its open
// doors, and their steps over the ground.
#include <glm/glm.hpp>

class SlidingDoor;
namespace engine {
class Transform;
}

namespace actors {

// The open door of the driven bus whose doorway is nearest `from` (measured over
// the ground), with that distance; nullptr when no door of it is open.
const SlidingDoor* nearest_open_door(glm::vec3 from, float& distance);

// Distance over the ground, heights left out.
float flat_distance(glm::vec3 a, glm::vec3 b);

// One frame's step of `speed` m/s straight towards `goal`, facing it, never past
// it; the height eases along with the ground distance. Returns the ground distance left.
float step_towards(engine::Transform& walker, glm::vec3 goal, float speed);

}  // namespace actors
