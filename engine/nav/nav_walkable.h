#pragma once
// Marks the colliders of its object and of the object's descendants as walkable
// ground (pavements, paths, squares) for the navigation meshes built around them.
// Every other solid collider a navigation mesh overlaps is an obstacle.
#include "engine/core/component.h"

namespace engine {

class NavWalkable : public Component {};

// True when the object or one of its ancestors carries an enabled NavWalkable.
bool is_walkable(const GameObject& object);

}  // namespace engine
