/*
 * Runs the arrival as a timed sequence: the bus is frozen and the camera orbits at once,
 * passengers get off after 1 s, the bus is released at 6 s and the level completes at 10 s. The
 * steps are scheduled by name, so each string must match its registration.
 */
#include "game/level/end_point.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/reflect/registry.h"
#include "engine/ui/image.h"
#include "game/camera/rotate_.h"
#include "game/level/Game_Manager.h"
#include "game/level/TimeController.h"
#include "game/level/level_links.h"

void end_point::on_trigger_enter(engine::Collider& other) {
  if (other.game_object()->tag != "Player") return;
  // Without its trigger the end point never fires again.
  engine::destroy(game_object()->get_component<engine::BoxCollider>());
  // The level has no result for another ten seconds, so a running countdown could still reach zero
  // and fail it.
  TimeController::isGamePaused = true;
  Game_Manager* gm = level::controller();
  if (gm) gm->horn_press();
  level::freeze_player(true);
  if (rotate_* orbit = level::orbit()) orbit->set_enabled(true);
  if (gm)
    if (engine::Image* dwell = gm->ParkingImage.get()) dwell->set_fill_amount(0.0f);
  invoke("droppasanger", 1.0f);
  invoke("statrtplayer", 6.0f);
  invoke("CompleteLevell", 10.0f);
}

void end_point::droppasanger() {
  // Switching the object off and on replays its effect even if it was already active.
  if (Game_Manager* gm = level::controller()) level::restart(gm->heart_);
  level::set_active(pasngerdrop, true);
}

void end_point::statrtplayer() {
  level::freeze_player(false);
}

void end_point::CompleteLevell() {
  if (Game_Manager* gm = level::controller()) gm->level_completed();
}

void end_point::blackcam() {
  level::set_active(fadecamera, true);
}

REGISTER_COMPONENT(end_point, "end_point") {
  t.field("pasngerdrop", &end_point::pasngerdrop)
      .field("fadecamera", &end_point::fadecamera)
      .method("droppasanger", &end_point::droppasanger)
      .method("statrtplayer", &end_point::statrtplayer)
      .method("CompleteLevell", &end_point::CompleteLevell)
      .method("blackcam", &end_point::blackcam);
}
