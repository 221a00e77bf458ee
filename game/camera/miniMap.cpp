/*
 * A delayed lookup by tag fills Player, and late_update leaves the camera alone while that
 * reference is empty.
 */
#include "game/camera/miniMap.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/reflect/registry.h"
#include "game/camera/follow_bus.h"

void miniMap::start() {
  invoke("AssignPlayer", camera_follow::kFindBusAfter);
}

void miniMap::AssignPlayer() {
  Player.reset(game_object()->scene().find_with_tag("Player"));
}

void miniMap::late_update() {
  engine::GameObject* bus = Player.get();
  if (!bus) return;
  camera_follow::keep_height_over(transform(), bus->transform());
  // Taking yaw alone from the bus keeps its pitch and roll from tilting the map.
  transform().set_euler_angles({90.0f, bus->transform().euler_angles().y, 0.0f});
}

REGISTER_COMPONENT(miniMap, "miniMap") {
  t.field("Player", &miniMap::Player).method("AssignPlayer", &miniMap::AssignPlayer);
}
