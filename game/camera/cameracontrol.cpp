/*
 * Moves its object part of the way to the first target each frame, doing nothing without one.
 */
#include "game/camera/cameracontrol.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

void cameracontrol::update() {
  if (target.empty()) return;
  engine::GameObject* followed = target.front().get();
  if (!followed) return;
  const glm::vec3 goal = followed->transform().position() + offSet;
  // With a share of 0.1 and 10 units to go, it moves 1, then 0.9.
  transform().set_position(
      glm::mix(transform().position(), goal, std::clamp(smoothSpeed, 0.0f, 1.0f)));
}

REGISTER_COMPONENT(cameracontrol, "cameracontrol") {
  t.field("target", &cameracontrol::target)
      .field("smoothSpeed", &cameracontrol::smoothSpeed)
      .field("offSet", &cameracontrol::offSet);
}
