/*
 * Invokes the on_start bindings from start() and registers that field for scene data.
 */
#include "engine/scene/start_events.h"

#include "engine/reflect/registry.h"

namespace engine {

void StartEvents::start() {
  on_start.invoke();
}

REGISTER_COMPONENT(StartEvents, "StartEvents") {
  t.field("on_start", &StartEvents::on_start);
}

}  // namespace engine
