/*
 * Steps a stop through its sequence with delayed calls made by name, started when the Player's
 * collider enters. The entry handler picks one of three courses: garage, drive on, or end of
 * route. A garage stop books no calls; it waits for stand_dwell, which fills the gauge held by
 * Game_Manager and then asks serving() which stop should run for_garage. The static members
 * arrived and instance tie that static step to one particular stop. The pause flag and the player
 * freeze are switched separately, and on a drive-on stop the flag clears first.
 */
#include "game/level/pick_drop_point.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "game/actors/Passengers.h"
#include "game/level/Game_Manager.h"
#include "game/level/TimeController.h"
#include "game/level/level_links.h"

std::shared_ptr<pick_drop_point> pick_drop_point::instance;
engine::Ref<pick_drop_point> pick_drop_point::arrived;

namespace {

// An empty gauge needs 1 / 0.14, or about 7.1 s, of standing in the zone.
constexpr float kDwellFillPerSecond = 0.14f;
// This delay and the next both count from showfadecam: the view closes after 2.7 s and the poses
// are copied at 4 s, 1.3 s later.
constexpr float kFadeViewSeconds = 2.7f;
constexpr float kPoseMoveAfterFade = 4.0f;

// Copies position and rotation only; the object keeps its own scale.
void copy_pose(engine::GameObject& object, const engine::GameObject& pose) {
  object.transform().set_position(pose.transform().position());
  object.transform().set_rotation(pose.transform().rotation());
}

}  // namespace

void pick_drop_point::start() {
  // Each stop overwrites this as it starts, so the last one wins. The shared pointer also keeps
  // that component's memory alive for as long as it is held here.
  instance = std::static_pointer_cast<pick_drop_point>(shared_from_this());
  level::set_active(StandPasengers, true);
}

void pick_drop_point::on_trigger_enter(engine::Collider& other) {
  if (other.game_object()->tag != "Player") return;
  // Recorded before the branches so that serving() prefers this stop over the last one started
  // once the dwell is full.
  arrived.reset(this);
  if (Game_Manager* gm = level::controller()) gm->horn_press();
  TimeController::isGamePaused = true;
  level::remove_marker(*game_object());
  // Nothing is timed on this path: the sequence goes on when stand_dwell finds the gauge full and
  // calls for_garage.
  if (garage_level) {
    level::freeze_player(true);
    // The bus pulls up in the booth: the paint step lets go of it before OK, and it must
    // stay standing there rather than roll on at the speed it came in with.
    level::stop_player();
  } else if (drop_) {
    // Seconds after entry: walkers start at 0.2, the fade view opens at 2 and closes at 4.7,
    // markers change at 5, and the player is released at 6. With change_rotation set, the pose
    // copy also falls due at 2 + 4 = 6.
    invoke("showfadecam", 2.0f);
    invoke("disablepasenger", 5.0f);
    invoke("startplayer", 6.0f);
    level::freeze_player(true);
    invoke("EnablePassengers", 0.2f);
  } else {
    // Seconds after entry: walkers start at 5, the fade view runs from 7 to 9.7, markers change at
    // 10, an optional pose copy comes at 11, and the level completes at 13. No startplayer is
    // booked, so this stop does not lift the freeze itself.
    invoke("showfadecam", 7.0f);
    invoke("disablepasenger", 10.0f);
    level::freeze_player(true);
    invoke("EnablePassengers", 5.0f);
    invoke("CompleteLevell", 13.0f);
  }
}

void pick_drop_point::EnablePassengers() {
  for (engine::GameObject* walker : engine::Engine::get().scene().find_all_with_tag("station1")) {
    auto* clip = walker->get_component<engine::Animation>();
    if (!clip) return;
    clip->set_enabled(true);
    auto* passenger = walker->get_component<Passengers>();
    if (!passenger) return;
    passenger->set_enabled(true);
  }
}

void pick_drop_point::showfadecam() {
  level::set_active(fadecamera, true);
  invoke("offfadecam", kFadeViewSeconds);
  if (change_rotation) invoke("rotate_bus", kPoseMoveAfterFade);
}

void pick_drop_point::offfadecam() {
  // Clears the flag raised on entry; the freeze is separate and stays until startplayer.
  TimeController::isGamePaused = false;
  level::set_active(fadecamera, false);
}

void pick_drop_point::rotate_bus() {
  engine::Scene& scene = engine::Engine::get().scene();
  engine::GameObject* camera_pose = scene.find("newpositioncamera");
  // Without a camera pose in the scene the bus is not moved either, even if new_position is set.
  if (!camera_pose) return;
  if (Game_Manager* gm = level::controller())
    if (engine::GameObject* cam = gm->drive_cam.get()) copy_pose(*cam, *camera_pose);
  engine::GameObject* bus = scene.find_with_tag("Player");
  if (bus && new_position) copy_pose(*bus, *new_position);
}

void pick_drop_point::disablepasenger() {
  // The gauge is shared by the whole level, so it is emptied here for the next stop's dwell to
  // start from zero.
  if (Game_Manager* gm = level::controller())
    if (engine::Image* dwell = gm->ParkingImage.get()) dwell->set_fill_amount(0.0f);
  level::set_active(StandPasengers, false);
  level::set_active(currentpoint, false);
  level::set_active(nextpoint, true);
}

void pick_drop_point::startplayer() {
  level::freeze_player(false);
}

void pick_drop_point::CompleteLevell() {
  if (Game_Manager* gm = level::controller()) gm->level_completed();
}

void pick_drop_point::for_garage() {
  Game_Manager* gm = level::controller();
  // The links are checked twice so that the pause and the freeze still take effect when there is
  // no Game_Manager.
  if (gm) {
    level::set_active(gm->mini_map_, false);
    level::set_active(gm->drive_canvas_, false);
  }
  TimeController::isGamePaused = true;
  level::freeze_player(true);
  if (gm) level::set_active(gm->color_panel, true);
}

void pick_drop_point::stand_dwell(engine::GameObject& stand) {
  Game_Manager* gm = level::controller();
  engine::Image* dwell = gm ? gm->ParkingImage.get() : nullptr;
  if (!dwell) return;
  if (dwell->fill_amount() != 1.0f) {
    dwell->set_fill_amount(dwell->fill_amount() + engine::Time::delta_time() * kDwellFillPerSecond);
    return;
  }
  // Gone at the end of the frame, so a further step or two may still land here.
  engine::destroy(stand.get_component<engine::BoxCollider>());
  level::restart(gm->thumbsup_);
  level::remove_marker(stand);
  // Only a garage stop has more to do here; for other stops the calls booked on entry carry the
  // sequence.
  if (pick_drop_point* stop = serving(); stop && stop->garage_level) stop->for_garage();
}

// Any garage stop opens the paint panel, not only the one registered last.
pick_drop_point* pick_drop_point::serving() {
  if (pick_drop_point* stop = arrived.get()) return stop;
  return instance.get();
}

// The delayed calls look methods up by these names, so a renamed method needs its entry here and
// its invoke texts changed together.
REGISTER_COMPONENT(pick_drop_point, "pick_drop_point") {
  t.field("StandPasengers", &pick_drop_point::StandPasengers)
      .field("fadecamera", &pick_drop_point::fadecamera)
      .field("currentpoint", &pick_drop_point::currentpoint)
      .field("nextpoint", &pick_drop_point::nextpoint)
      .field("drop_", &pick_drop_point::drop_)
      .field("garage_level", &pick_drop_point::garage_level)
      .field("change_rotation", &pick_drop_point::change_rotation)
      .field("new_position", &pick_drop_point::new_position)
      .method("EnablePassengers", &pick_drop_point::EnablePassengers)
      .method("showfadecam", &pick_drop_point::showfadecam)
      .method("offfadecam", &pick_drop_point::offfadecam)
      .method("rotate_bus", &pick_drop_point::rotate_bus)
      .method("disablepasenger", &pick_drop_point::disablepasenger)
      .method("startplayer", &pick_drop_point::startplayer)
      .method("CompleteLevell", &pick_drop_point::CompleteLevell)
      .method("for_garage", &pick_drop_point::for_garage)
      .instance_field("instance", &pick_drop_point::instance);
}
