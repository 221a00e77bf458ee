#pragma once
// Sound and effect objects play when switched on, so switching one off and at
// once on again starts it from its beginning.
#include "engine/core/game_object.h"

namespace vehicle {

inline void restart(engine::GameObject* object) {
  if (!object) return;
  object->set_active(false);
  object->set_active(true);
}

}  // namespace vehicle
