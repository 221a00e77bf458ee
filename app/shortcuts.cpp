#include "app/shortcuts.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "game/level/Game_Manager.h"

namespace busway {

void apply_shortcuts() {
  if (!engine::Input::get_action_down(engine::Action::pause)) return;
  Game_Manager* level = Game_Manager::instance.get();
  if (!level || !level->alive() || !level->is_active_and_enabled()) return;
  // The countdown flag is also set by scripted moments, so the pause screen decides.
  auto shown = [](const engine::Ref<engine::GameObject>& o) {
    return o && o->active_in_hierarchy();
  };
  if (shown(level->pause_panel))
    level->resume_();
  else
    level->level_pause();
}

}  // namespace busway
