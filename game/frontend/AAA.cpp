/*
 * The call is queued by name, so the string given to invoke must match the one registered for Up.
 */
#include "game/frontend/AAA.h"

#include "engine/reflect/registry.h"
#include "engine/scene/scene_manager.h"

namespace {

constexpr int kMenuScene = 1;
constexpr float kMenuDelay = 3.0f;

}  // namespace

void AAA::start() {
  invoke("Up", kMenuDelay);
}

void AAA::Up() {
  engine::SceneManager::get().load_scene(kMenuScene);
}

REGISTER_COMPONENT(AAA, "AAA") {
  t.method("Up", &AAA::Up);
}
