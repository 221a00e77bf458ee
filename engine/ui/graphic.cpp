/*
 * Finds the graphic's screen rectangle through the shared layout code, or an empty one when it has
 * no game object.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace engine {

Rect Graphic::screen_rect() const {
  return game_object() ? screen_rect_of(*game_object(), ui_screen_size()) : Rect{};
}

}  // namespace engine
