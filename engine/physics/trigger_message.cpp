/*
 * Turns a trigger entry into a method call by name, found through the type registry for each
 * component under the entering object.
 */
#include "engine/physics/trigger_message.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/reflect/registry.h"

namespace engine {

void TriggerMessage::on_trigger_enter(Collider& other) {
  GameObject* entering = other.game_object();
  if (on_enter.empty() || entering->tag != tag) return;
  for (Component* c : entering->get_components_in_children<Component>()) {
    const TypeInfo* type = TypeRegistry::get().find(c->type_name());
    const MethodInfo* method = type ? type->method(on_enter) : nullptr;
    // Only a method without arguments is called; unregistered types and components lacking the
    // method are passed over.
    if (method && method->arg == ArgKind::none) call_method(*c, on_enter);
  }
}

REGISTER_COMPONENT(TriggerMessage, "TriggerMessage") {
  t.field("tag", &TriggerMessage::tag).field("on_enter", &TriggerMessage::on_enter);
}

}  // namespace engine
