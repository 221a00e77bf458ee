#include "game/frontend/loading_with_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "engine/ui/slider.h"
#include "game/frontend/Bus_selection.h"
#include "game/frontend/level_manager.h"
#include "game/frontend/mode_selection.h"

namespace {

// The loader reports 0.9 once the scene is ready and only waits for the switch.
constexpr float kReadyProgress = 0.9f;
constexpr double kPanelSeconds = 4.0;
constexpr float kPanelFillPerSecond = 0.13f;
constexpr int kMenuScene = 1;  // build index of the menu

}  // namespace

// A gameplay scene holds every level of its mode and every bus of the garage, and the player
// plays the level chosen last with the bus chosen last: the others are neither read nor made.
engine::SceneChoices loading_with_scene::choices() {
  const int* level = level_manager::current_level_of(mode_selection::selected_mode());
  if (!level) return {};
  return {{"level", *level}, {"bus", Bus_selection::counter}};
}

engine::Slider* loading_with_scene::slider() const {
  engine::GameObject* carrier = slider_.get();
  return carrier ? carrier->get_component<engine::Slider>() : nullptr;
}

void loading_with_scene::on_enable() {
  // The panel may be opened from a paused or slowed level.
  engine::Time::set_time_scale(1.0f);
  if (engine::Slider* s = slider()) s->set_value(0.0f);
  scene_load_.reset();
  // The scene's files are read while the panel shows its first second.
  if (load_scene) engine::SceneManager::get().prefetch(scene_number, choices());
  start_routine(load_scene ? "loading_scene" : "opening_panel");
}

void loading_with_scene::update() {
  if (load_scene) return;
  if (engine::Slider* s = slider())
    s->set_value(s->value() + engine::Time::delta_time() * kPanelFillPerSecond);
}

engine::Routine loading_with_scene::loading_scene() {
  co_await engine::wait_realtime(1.0);
  co_await engine::next_frame();
  scene_load_ = engine::SceneManager::get().load_scene_async(scene_number, choices());
  scene_load_->allow_scene_activation = false;
  // The switch to the new scene takes this panel with it, and this routine too.
  while (!scene_load_->is_done() && !scene_load_->failed()) {
    const float progress = scene_load_->progress();
    if (engine::Slider* s = slider()) s->set_value(progress);
    if (progress >= kReadyProgress) scene_load_->allow_scene_activation = true;
    co_await engine::next_frame();
  }
  if (scene_load_->failed()) give_up_loading();
}

// The scene manager has said why the scene could not load; the player goes
// back to the menu, or, when that is what failed, to the screen under this panel.
void loading_with_scene::give_up_loading() {
  engine::warn("scene " + std::to_string(scene_number) + " could not be loaded; back to " +
               (scene_number == kMenuScene ? "the screen before" : "the menu"));
  if (scene_number != kMenuScene && engine::SceneManager::get().load_scene(kMenuScene)) return;
  game_object()->set_active(false);
}

engine::Routine loading_with_scene::opening_panel() {
  co_await engine::wait_seconds(kPanelSeconds);
  engine::GameObject* panel = panel_on.get();
  if (!panel) co_return;  // nothing to open: the loading panel stays up
  panel->set_active(true);
  game_object()->set_active(false);
}

REGISTER_COMPONENT(loading_with_scene, "loading_with_scene") {
  t.field("scene_number", &loading_with_scene::scene_number)
      .field("panel_on", &loading_with_scene::panel_on)
      .field("slider_", &loading_with_scene::slider_)
      .field("load_scene", &loading_with_scene::load_scene);
  t.routine("loading_scene", &loading_with_scene::loading_scene)
      .routine("opening_panel", &loading_with_scene::opening_panel);
}
