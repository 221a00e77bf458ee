/*
 * Plays the menu by object name: each press steps the engine frame by frame until the wanted
 * object shows, then presses it through the UI system. The first step that fails ends the run with
 * false. Since these functions step frames themselves, they must not be called from within a
 * frame.
 */
#include "game/frontend/level_start.h"

#include <array>
#include <string>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_system.h"

namespace {

constexpr int kMenuScene = 1;
constexpr int kFirstGameplayScene = 2;
constexpr double kFrame = 1.0 / 60.0;
// 1800 frames of 1/60 s, so the limit counts engine time, not the time the machine takes.
constexpr int kMostFrames = 60 * 30;  // no menu step takes half a minute
constexpr std::array<const char*, 5> kModeNames = {"City", "Snow", "Desert", "Parking", "Stunt"};

// Several objects may share a name, so the first one active along with its parents is taken.
engine::GameObject* shown(const std::string& name) {
  for (engine::GameObject* o : engine::Engine::get().scene().find_all_named(name))
    if (o->active_in_hierarchy()) return o;
  return nullptr;
}

// Steps frames until the object shows; false when it never does.
bool wait_for(const std::string& name) {
  for (int i = 0; i < kMostFrames; ++i) {
    if (shown(name)) return true;
    engine::Engine::get().frame(kFrame);
  }
  return false;
}

bool press(const std::string& name) {
  if (!wait_for(name)) return false;
  // No frame runs between the wait and this second lookup, so the object is still there. An empty
  // result counts as success.
  return engine::UiSystem::get().press(*shown(name)).empty();
}

}  // namespace

bool open_garage(int mode, int level) {
  if (mode < 0 || mode >= static_cast<int>(kModeNames.size())) return false;
  if (!engine::SceneManager::get().load_scene(kMenuScene)) return false;
  const std::string name = kModeNames[static_cast<size_t>(mode)];
  // Levels count from 0 but button names from 1: mode 1, level 0 presses PlayButton, ModeSnow and
  // SnowLevel1.
  const std::string steps[] = {"PlayButton", "Mode" + name,
                               name + "Level" + std::to_string(level + 1)};
  for (const std::string& step : steps)
    if (!press(step)) return false;
  return true;
}

bool press_drive() {
  return press("SelectButton");
}

bool start_level(int mode, int level) {
  if (!open_garage(mode, level) || !press_drive()) return false;
  auto& scenes = engine::SceneManager::get();
  const int wanted = kFirstGameplayScene + mode;
  for (int i = 0; i < kMostFrames && scenes.active_index() != wanted; ++i)
    engine::Engine::get().frame(kFrame);
  return scenes.active_index() == wanted;
}
