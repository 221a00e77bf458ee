/*
 * Ends a parking level through two physics callbacks that work side by side. Entry raises the
 * shared pause flag, freezes the player and books CompleteLevell by name; each later stay step
 * adds to the gauge image held by Game_Manager. Completion hangs on the timer started at entry,
 * not on the gauge, so a missing image does not hold the level up.
 */
#include "game/level/parking_complete.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "game/camera/rotate_.h"
#include "game/level/Game_Manager.h"
#include "game/level/TimeController.h"
#include "game/level/level_links.h"

namespace {

constexpr float kCompleteDelay = 6.0f;
constexpr float kGaugePerSecond = 0.2f;  // the gauge fills in 5 s

bool is_player(const engine::Collider& other) {
  return other.game_object() && other.game_object()->tag == "Player";
}

}  // namespace

void parking_complete::on_trigger_enter(engine::Collider& other) {
  if (!is_player(other)) return;
  TimeController::isGamePaused = true;
  if (Game_Manager* gm = level::controller()) {
    gm->horn_press();
    level::restart(gm->thumbsup_);
  }
  if (rotate_* orbit = level::orbit()) orbit->set_enabled(true);
  level::freeze_player(true);
  // The text has to match the name registered at the end of the file. The 6 s delay leaves about 1
  // s after a gauge that starts empty has filled.
  invoke("CompleteLevell", kCompleteDelay);
}

void parking_complete::on_trigger_stay(engine::Collider& other) {
  if (!is_player(other)) return;
  Game_Manager* gm = level::controller();
  engine::Image* gauge = gm ? gm->ParkingImage.get() : nullptr;
  if (!gauge) return;
  // Filling stops only at exactly 1.0, so this depends on the image holding its fill at that
  // value.
  if (gauge->fill_amount() != 1.0f) {
    gauge->set_fill_amount(gauge->fill_amount() + engine::Time::delta_time() * kGaugePerSecond);
    return;
  }
  // Full: the bus gives up its box collider, which ends its stay on the spot.
  engine::destroy(other.game_object()->get_component<engine::BoxCollider>());
}

void parking_complete::CompleteLevell() {
  if (Game_Manager* gm = level::controller()) gm->level_completed();
}

REGISTER_COMPONENT(parking_complete, "parking_complete") {
  t.method("CompleteLevell", &parking_complete::CompleteLevell);
}
