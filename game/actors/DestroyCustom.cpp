/*
 * The scene name is compared in every update rather than once at start, and any mismatch destroys
 * the object.
 */
#include "game/actors/DestroyCustom.h"

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/reflect/registry.h"

void DestroyCustom::update() {
  if (engine::Engine::get().scene().name() != "Menu") engine::destroy(game_object());
}

REGISTER_COMPONENT(DestroyCustom, "DestroyCustom") {}
