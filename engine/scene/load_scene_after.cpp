/*
 * Starts a delay in start() and then asks the scene manager for the chosen scene. The delayed call
 * names its method as text, so that text must match the registered name.
 */
#include "engine/scene/load_scene_after.h"

#include "engine/reflect/registry.h"
#include "engine/scene/scene_manager.h"

namespace engine {

void LoadSceneAfter::start() {
  invoke("load_now", seconds);
}

void LoadSceneAfter::load_now() {
  SceneManager::get().load_scene(build_index);
}

REGISTER_COMPONENT(LoadSceneAfter, "LoadSceneAfter") {
  t.field("build_index", &LoadSceneAfter::build_index).field("seconds", &LoadSceneAfter::seconds);
  t.method("load_now", &LoadSceneAfter::load_now);
}

}  // namespace engine
