/*
 * Looks up the zones by the tag "isfailed", the one collision_manager tests on entry, and rebuilds
 * fail_object on each enable, so entries set beforehand are replaced.
 */
#include "game/level/for_fail_trigger.h"

#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/reflect/registry.h"

void for_fail_trigger::on_enable() {
  const auto zones = engine::Engine::get().scene().find_all_with_tag("isfailed");
  fail_object.assign(zones.begin(), zones.end());
  for (engine::GameObject* zone : zones) {
    auto* box = zone->get_component<engine::BoxCollider>();
    if (!box) return;
    box->set_trigger(true);
  }
}

REGISTER_COMPONENT(for_fail_trigger, "for_fail_trigger") {
  t.field("fail_object", &for_fail_trigger::fail_object);
}
