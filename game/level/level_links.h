#pragma once
// Small steps the level's trigger components share: reaching the level
// controller, freezing the player bus, showing and restarting objects.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class Game_Manager;
class rotate_;

namespace level {

// The registered level controller while its scene still exists, else nullptr.
Game_Manager* controller();
// The orbit component on the level controller's driving camera, or nullptr.
rotate_* orbit();
// Freezing makes the rigid body of the object tagged "Player" kinematic; releasing undoes it.
void freeze_player(bool frozen);
// Takes the player bus's speed away, so that a release leaves it standing where it is.
void stop_player();
void set_active(const engine::Ref<engine::GameObject>& object, bool active);
// Deactivates the object and at once activates it again, which replays its effect or sound.
void restart(const engine::Ref<engine::GameObject>& object);
// Takes the object's minimap marker off the map at once and disables the marker.
void remove_marker(engine::GameObject& object);

}  // namespace level
