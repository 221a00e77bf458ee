/*
 * Runs the paint job in three stages: bus_color_change starts the show, change_it ends it and
 * applies the paint, and ok_ returns to driving and starts the wait before completion. The static
 * index_ carries the choice from the first stage to the second. The level's controller is looked
 * up anew in each stage, and each copes with there being none.
 */
#include "game/frontend/color_change.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "game/camera/rotate_.h"
#include "game/level/Game_Manager.h"
#include "game/level/TimeController.h"
#include "game/level/collision_manager.h"
#include "game/level/level_links.h"

std::shared_ptr<color_change> color_change::instance;
int color_change::index_ = 0;

namespace {

constexpr float kPaintSeconds = 10.0f;
constexpr double kCompleteAfterOk = 3.0;

void set_orbit(bool on) {
  if (rotate_* orbit = level::orbit()) orbit->set_enabled(on);
}

}  // namespace

void color_change::on_enable() {
  instance = std::static_pointer_cast<color_change>(shared_from_this());
}

void color_change::bus_color_change(int number) {
  // Only stored here; the texture is changed when change_it runs, so the value held at that moment
  // is the one painted.
  index_ = number;
  Game_Manager* gm = level::controller();
  if (gm) level::set_active(gm->color_panel, false);
  set_orbit(true);
  level::set_active(particles_, true);
  invoke("change_it", kPaintSeconds);
}

void color_change::change_it() {
  paint_bus();
  // The panel and OK come back even for a bus this shop has no paint for, so the
  // player is never left held in the booth.
  if (Game_Manager* gm = level::controller()) level::set_active(gm->color_panel, true);
  set_orbit(false);
  level::set_active(particles_, false);
  level::set_active(ok_btn, true);
}

void color_change::paint_bus() {
  Game_Manager* gm = level::controller();
  // bus_to_use picks the bus and index_ the texture, each checked against its own list: with six
  // textures, 0 to 5 are accepted. A failed check leaves the bus as it was.
  if (!gm || gm->bus_to_use < 0 || gm->bus_to_use >= static_cast<int>(bus.size())) return;
  engine::GameObject* painted = bus[static_cast<size_t>(gm->bus_to_use)].get();
  auto* paints = painted ? painted->get_component<collision_manager>() : nullptr;
  if (!paints || index_ < 0 || index_ >= static_cast<int>(paints->textures.size())) return;
  // All the bus's listed materials get the same texture; empty entries are skipped.
  for (const auto& material : paints->materials_)
    if (material)
      material->set_texture(engine::kMainTex, paints->textures[static_cast<size_t>(index_)]);
}

void color_change::ok_() {
  // Comes before the controller check, so the pause flag is cleared even when there is no
  // controller.
  TimeController::isGamePaused = false;
  Game_Manager* gm = level::controller();
  if (!gm) return;
  if (engine::Image* dwell = gm->ParkingImage.get()) dwell->set_fill_amount(0.0f);
  level::set_active(gm->color_panel, false);
  level::set_active(gm->drive_canvas_, true);
  level::freeze_player(false);
  level::set_active(gm->mini_map_, true);
  start_routine("complete_after_ok");
}

engine::Routine color_change::complete_after_ok() {
  // Real time, so the time scale cannot stretch or stop this wait. The controller is fetched after
  // it, not kept across it, as it may be gone by then.
  co_await engine::wait_realtime(kCompleteAfterOk);
  if (Game_Manager* gm = level::controller()) gm->level_completed();
}

REGISTER_COMPONENT(color_change, "color_change") {
  t.field("bus", &color_change::bus)
      .field("particles_", &color_change::particles_)
      .field("ok_btn", &color_change::ok_btn)
      .method("bus_color_change", &color_change::bus_color_change)
      .method("change_it", &color_change::change_it)
      .method("ok_", &color_change::ok_)
      .routine("complete_after_ok", &color_change::complete_after_ok)
      .static_field("index_", &color_change::index_)
      .instance_field("instance", &color_change::instance);
}
