/*
 * Writes the privacy flag, swaps two panels and loads the menu scene after a delay. awake and
 * AcceptPrivacy both end in show_loading_and_go_on, which schedules LoadMenuScene by its
 * registered name.
 */
#include "game/frontend/privacy_panel.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_manager.h"
#include "game/core/progress_keys.h"

namespace {

constexpr int kMenuScene = 1;
constexpr float kMenuDelay = 1.5f;

}  // namespace

void privacy_panel::show_loading_and_go_on() {
  if (auto* loading = loadingPanal.get()) loading->set_active(true);
  if (auto* consent = privacyPanal.get()) consent->set_active(false);
  // The panels are swapped first, so the loading panel is on view during the delay before the
  // scene is replaced.
  invoke("LoadMenuScene", kMenuDelay);
}

void privacy_panel::awake() {
  game::write_pref(game::kPrivacyKey, 1);
  // Lifts any lock left on the cursor, since a locked one cannot point at buttons.
  engine::Input::set_cursor_lock(engine::CursorLock::none);
  show_loading_and_go_on();
}

void privacy_panel::AcceptPrivacy() {
  game::write_pref(game::kPrivacyKey, 1);
  show_loading_and_go_on();
}

void privacy_panel::LoadMenuScene() {
  engine::SceneManager::get().load_scene(kMenuScene);
}

REGISTER_COMPONENT(privacy_panel, "privacy_panel") {
  t.field("privacyPanal", &privacy_panel::privacyPanal)
      .field("loadingPanal", &privacy_panel::loadingPanal);
  t.method("AcceptPrivacy", &privacy_panel::AcceptPrivacy)
      .method("LoadMenuScene", &privacy_panel::LoadMenuScene);
}
