#include "game/level/parking_complete.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "game/level/Game_Manager.h"
#include "game/level/TimeController.h"

namespace {

constexpr float kCompleteDelay = 6.0f;
constexpr float kGaugePerSecond = 0.2f;  // the gauge fills in 5 s
constexpr const char* kPlayerTag = "Player";

bool is_player(const engine::Collider& other) {
  return other.game_object() && other.game_object()->tag == kPlayerTag;
}

// The registered level controller while its scene is alive.
Game_Manager* level_controller() {
  const auto& gm = Game_Manager::instance;
  return gm && gm->alive() ? gm.get() : nullptr;
}

void restart(engine::GameObject* effect) {
  if (!effect) return;
  effect->set_active(false);
  effect->set_active(true);
}

}  // namespace

void parking_complete::on_trigger_enter(engine::Collider& other) {
  if (!is_player(other)) return;
  TimeController::isGamePaused = true;
  if (Game_Manager* gm = level_controller()) {
    gm->horn_press();
    restart(gm->thumbsup_.get());
    if (engine::GameObject* cam = gm->drive_cam.get())
      if (engine::Component* orbit = cam->get_component("rotate_")) orbit->set_enabled(true);
  }
  if (engine::GameObject* bus = game_object()->scene().find_with_tag(kPlayerTag))
    if (auto* body = bus->get_component<engine::RigidBody>()) body->set_kinematic(true);
  invoke("CompleteLevell", kCompleteDelay);
}

void parking_complete::on_trigger_stay(engine::Collider& other) {
  if (!is_player(other)) return;
  Game_Manager* gm = level_controller();
  engine::Image* gauge = gm ? gm->ParkingImage.get() : nullptr;
  if (!gauge) return;
  if (gauge->fill_amount() != 1.0f) {
    gauge->set_fill_amount(gauge->fill_amount() + engine::Time::delta_time() * kGaugePerSecond);
    return;
  }
  // Full: the bus gives up its box collider, which ends its stay on the spot.
  engine::destroy(other.game_object()->get_component<engine::BoxCollider>());
}

void parking_complete::CompleteLevell() {
  if (Game_Manager* gm = level_controller()) gm->level_completed();
}

REGISTER_COMPONENT(parking_complete, "parking_complete") {
  t.method("CompleteLevell", &parking_complete::CompleteLevell);
}
