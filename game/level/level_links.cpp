#include "game/level/level_links.h"

#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/physics/rigid_body.h"
#include "game/camera/rotate_.h"
#include "game/level/Game_Manager.h"
#include "mapview/map_marker.h"

namespace level {

Game_Manager* controller() {
  Game_Manager* gm = Game_Manager::instance.get();
  return gm && gm->alive() ? gm : nullptr;
}

rotate_* orbit() {
  Game_Manager* gm = controller();
  engine::GameObject* cam = gm ? gm->drive_cam.get() : nullptr;
  return cam ? cam->get_component<rotate_>() : nullptr;
}

namespace {
// The level's one bus, found again only once it has gone or left play: a search walks the
// whole city, and a bus at a stand or a fuel point is frozen on every step.
engine::RigidBody* player_body() {
  static engine::Ref<engine::GameObject> last;
  engine::GameObject* bus = last.get();
  if (!bus || bus->tag != "Player" || !bus->active_in_hierarchy() ||
      &bus->scene() != &engine::Engine::get().scene()) {
    bus = engine::Engine::get().scene().find_with_tag("Player");
    last.reset(bus);
  }
  return bus ? bus->get_component<engine::RigidBody>() : nullptr;
}
}  // namespace

void freeze_player(bool frozen) {
  if (engine::RigidBody* body = player_body()) body->set_kinematic(frozen);
}

void stop_player() {
  if (engine::RigidBody* body = player_body()) engine::stop_bodies(*body->game_object());
}

void set_active(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.get()) o->set_active(active);
}

void restart(const engine::Ref<engine::GameObject>& object) {
  set_active(object, false);
  set_active(object, true);
}

void remove_marker(engine::GameObject& object) {
  if (auto* marker = object.get_component<mapview::MapMarker>()) {
    marker->remove_now();
    marker->set_enabled(false);
  }
}

}  // namespace level
