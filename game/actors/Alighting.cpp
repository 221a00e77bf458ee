/*
 * Waits until an open door is near the spot, then puts the rider under that doorway, shows it and
 * walks it to the spot, one step per update. Once off_ is set, doors no longer matter.
 */
#include "game/actors/Alighting.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "game/actors/SlidingDoor.h"
#include "game/actors/passenger_steps.h"

void Alighting::update() {
  engine::GameObject* figure = rider.get();
  if (!figure) return;
  const glm::vec3 goal = transform().transform_point(spot);
  if (off_) {
    actors::step_towards(figure->transform(), goal, speed);
    return;
  }
  float distance = 0.0f;
  const SlidingDoor* door = actors::nearest_open_door(goal, distance);
  // The search starts from the spot, not from the rider, whose own position plays no part until it
  // is off.
  if (!door || distance > reach) return;
  const glm::vec3 doorway = door->doorway();
  // Down onto the road under the doorway, then on over the kerb.
  figure->transform().set_position({doorway.x, transform().position().y, doorway.z});
  // Shown only after it has been placed, so it does not appear at its old position first.
  figure->set_active(true);
  off_ = true;
}

REGISTER_COMPONENT(Alighting, "Alighting") {
  t.field("rider", &Alighting::rider)
      .field("spot", &Alighting::spot)
      .field("reach", &Alighting::reach)
      .field("speed", &Alighting::speed);
}
