/*
 * Moves its object in a straight line towards des each frame, without path finding, and stays put
 * while des is unset.
 */
#include "game/actors/Passengers.h"

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"

std::shared_ptr<Passengers> Passengers::instance;

namespace {
constexpr float kWalkSpeed = 2.6f;  // units per second
}

void Passengers::start() {
  // Each passenger that starts replaces the one before, and the static pointer shares ownership of
  // it.
  instance = std::static_pointer_cast<Passengers>(shared_from_this());
}

void Passengers::update() {
  engine::GameObject* goal = des.get();
  if (!goal) return;
  engine::Transform& self = transform();
  const glm::vec3 to = goal->transform().position();
  self.look_at(to);
  const glm::vec3 from = self.position();
  const float left = glm::distance(from, to);
  const float step = engine::Time::delta_time() * kWalkSpeed;
  // The last step lands exactly on the goal, and taking that branch at zero distance also avoids
  // dividing by zero.
  self.set_position(left <= step ? to : from + (to - from) * (step / left));
}

REGISTER_COMPONENT(Passengers, "Passengers") {
  t.field("des", &Passengers::des).instance_field("instance", &Passengers::instance);
}
