/*
 * The bus is looked up by tag after a delay that start sets; until it is found, update does
 * nothing.
 */
#include "game/camera/moveWithbus.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/reflect/registry.h"
#include "game/camera/follow_bus.h"

void moveWithbus::start() {
  invoke("AssignPlayer", camera_follow::kFindBusAfter);
}

void moveWithbus::AssignPlayer() {
  bus.reset(game_object()->scene().find_with_tag("Player"));
}

void moveWithbus::update() {
  engine::GameObject* b = bus.get();
  if (!b) return;
  camera_follow::keep_height_over(transform(), b->transform());
  // Pitch and roll are read back from the object itself, so a bus on a slope changes its yaw
  // alone.
  const glm::vec3 own = transform().euler_angles();
  transform().set_euler_angles({own.x, b->transform().euler_angles().y, own.z});
}

REGISTER_COMPONENT(moveWithbus, "moveWithbus") {
  t.method("AssignPlayer", &moveWithbus::AssignPlayer);
}
