/*
 * Sets its target object active or inactive on request, and registers both methods so they can be
 * called by name. Without a target object, either call does nothing.
 */
#include "engine/scene/activate_object.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace engine {

void ActivateObject::activate() {
  if (GameObject* object = target.get()) object->set_active(true);
}

void ActivateObject::deactivate() {
  if (GameObject* object = target.get()) object->set_active(false);
}

REGISTER_COMPONENT(ActivateObject, "ActivateObject") {
  t.field("target", &ActivateObject::target);
  t.method("activate", &ActivateObject::activate).method("deactivate", &ActivateObject::deactivate);
}

}  // namespace engine
