/*
 * Decides whether an object counts as walkable ground by searching it and its ancestors for a
 * mark.
 */
#include "engine/nav/nav_walkable.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace engine {

REGISTER_COMPONENT(NavWalkable, "NavWalkable") {}

bool is_walkable(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const auto* mark = t->game_object().get_component<NavWalkable>();
    // A disabled mark is passed over, and the search goes on upward.
    if (mark && mark->enabled()) return true;
  }
  return false;
}

}  // namespace engine
