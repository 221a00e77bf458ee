#include "game/frontend/level_start.h"

#include "engine/frame/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/frontend/level_manager.h"
#include "game/frontend/mode_selection.h"

bool start_level(int mode, int level, int gameplay_scene) {
  auto& scenes = engine::SceneManager::get();
  engine::Engine& e = engine::Engine::get();
  if (!scenes.load_scene(1)) return false;
  e.frame(1.0 / 60.0);  // the mode screen registers as it is shown
  auto screens = e.scene().find_components<level_manager>(true);
  if (!mode_selection::instance || screens.empty()) return false;
  mode_selection::instance->mode_index(mode);
  screens.front()->load_level(level);
  return scenes.load_scene(gameplay_scene);
}
