/*
 * Reacts to the tags of the trigger zones the bus touches. Entering a zone swaps tyres or fails
 * the level, at once or after a delay, while staying in one drives refuelling or the stand dwell.
 * Refuelling has two phases that share the Game_Manager's images: fuel_png_ fills as progress with
 * the bus frozen, then refill_tank releases the bus and raises fuelImage a little on each further
 * step.
 */
#include "game/level/collision_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/physics/collider.h"
#include "engine/reflect/registry.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "game/camera/rotate_.h"
#include "game/level/Game_Manager.h"
#include "game/level/level_links.h"
#include "game/level/pick_drop_point.h"
#include "vehicle/car_controller.h"

std::shared_ptr<collision_manager> collision_manager::instance;

namespace {

// At this rate an empty progress image takes about 10 s to fill; the tank at kRefillPerSecond
// takes about 1 s from empty.
constexpr float kRefuelProgressPerSecond = 0.1f;
constexpr float kRefillPerSecond = 1.0f;
constexpr float kFailZoneOrbitRate = 70.0f;
constexpr float kFailZoneDelay = 4.0f;
constexpr int kFuelStopLevel = 4;

// A missing image reads as empty, so refill_tank does not take it for a full tank.
float fill_of(const engine::Ref<engine::Image>& image) {
  return image ? image->fill_amount() : 0.0f;
}

void add_fill(const engine::Ref<engine::Image>& image, float amount) {
  if (engine::Image* i = image.get()) i->set_fill_amount(i->fill_amount() + amount);
}

void set_level_child_active(engine::GameObject& level_root, int child, bool active) {
  if (engine::Transform* t = level_root.transform().child(child))
    t->game_object().set_active(active);
}

}  // namespace

void collision_manager::on_enable() {
  instance = std::static_pointer_cast<collision_manager>(shared_from_this());
}

void collision_manager::use_water_tyres(bool water) {
  level::set_active(water_tyre, water);
  level::set_active(road_tyre, !water);
}

void collision_manager::on_trigger_stay(engine::Collider& other) {
  engine::GameObject& zone = *other.game_object();
  Game_Manager* gm = level::controller();
  if (zone.tag == "refuelpoint" && gm) {
    const float dt = engine::Time::delta_time();
    if (fill_of(gm->fuel_png_) < 1.0f && fill_of(gm->fuelImage) < 1.0f) {
      if (rotate_* orbit = level::orbit()) orbit->set_enabled(true);
      level::freeze_player(true);
      add_fill(gm->fuel_png_, dt * kRefuelProgressPerSecond);
    }
    // Also in the very step in which the progress filled.
    if (gm->fuel_png_ && gm->fuel_png_->fill_amount() == 1.0f) {
      if (rotate_* orbit = level::orbit()) orbit->set_enabled(false);
      // refill_tank takes no argument, so the zone is handed over through this member and cleared
      // afterwards, lest a later call from elsewhere act on an old point.
      refuel_point_.reset(&zone);
      refill_tank();
      refuel_point_.reset();
    }
  }
  if (zone.tag == "stand") pick_drop_point::stand_dwell(zone);
}

// One call adds only a step's worth of fuel: at 0.02 s per step the gauge gains 0.02, so a
// half-empty tank needs about 25 calls. They keep coming because the progress image stays full
// while the bus is in the zone. The car's fuel_input, by contrast, goes to 1 on the first call.
void collision_manager::refill_tank() {
  Game_Manager* gm = level::controller();
  const int level_to_active = gm ? gm->level_to_active : -1;
  level::freeze_player(false);
  if (gm) add_fill(gm->fuelImage, engine::Time::delta_time() * kRefillPerSecond);
  if (auto* car = vehicle::CarController::active()) car->fuel_input = 1.0f;
  // Without a controller the level is -1 and the method ends here, which is why gm is used
  // unchecked below.
  if (level_to_active != kFuelStopLevel) return;
  if (kFuelStopLevel >= static_cast<int>(gm->levels.size())) return;
  engine::GameObject* level_root = gm->levels[kFuelStopLevel].get();
  if (!level_root) return;
  // Children are picked by position, so reordering the level root's children in the scene changes
  // what is shown and hidden here.
  set_level_child_active(*level_root, 0, true);
  set_level_child_active(*level_root, 5, false);
  if (fill_of(gm->fuelImage) != 1.0f) return;
  // Emptying the progress also ends the refill calls, since on_trigger_stay makes them only while
  // it is full.
  if (engine::Image* progress = gm->fuel_png_.get()) progress->set_fill_amount(0.0f);
  // The point in use, not merely the first one in the scene, so the other points stay.
  engine::GameObject* point = refuel_point_.get();
  // Reached when refill_tank is called by itself rather than from on_trigger_stay, so no zone was
  // recorded.
  if (!point) point = engine::Engine::get().scene().find_with_tag("refuelpoint");
  if (point) {
    engine::destroy(point);
    level::remove_marker(*point);
  }
}

void collision_manager::on_trigger_enter(engine::Collider& other) {
  const std::string& tag = other.game_object()->tag;
  if (tag == "water") use_water_tyres(true);
  if (tag == "dry") use_water_tyres(false);
  if (tag == "isfailed") {
    if (rotate_* orbit = level::orbit()) {
      orbit->factor_ = kFailZoneOrbitRate;
      orbit->set_enabled(true);
    }
    // The orbiting camera gets four seconds before the fail. The string must match the method's
    // registered name.
    invoke("level_fail_call", kFailZoneDelay);
  }
  if (tag == "stunt_fail") level_fail_call();
}

void collision_manager::level_fail_call() {
  if (Game_Manager* gm = level::controller()) gm->level_fail();
}

REGISTER_COMPONENT(collision_manager, "collision_manager") {
  t.field("road_tyre", &collision_manager::road_tyre)
      .field("water_tyre", &collision_manager::water_tyre)
      .field("materials_", &collision_manager::materials_)
      .field("textures", &collision_manager::textures)
      .field("distance_", &collision_manager::distance_)
      .field("height_", &collision_manager::height_)
      .field("start_ahead", &collision_manager::start_ahead)
      .method("refill_tank", &collision_manager::refill_tank)
      .method("level_fail_call", &collision_manager::level_fail_call)
      .instance_field("instance", &collision_manager::instance);
}
