/*
 * At start the stored number picks a material from Colors for the body. A number outside the list,
 * or a missing body, leaves the body as it is.
 */
#include "game/frontend/busselection.h"

#include "engine/reflect/registry.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/progress_keys.h"

void busselection::start() {
  const int colour = game::read_pref(game::kSelectedPlayerKey);
  engine::MeshRenderer* body = Body.get();
  if (!body || colour < 0 || colour >= static_cast<int>(Colors.size())) return;
  body->set_material(Colors[static_cast<size_t>(colour)]);
}

REGISTER_COMPONENT(busselection, "busselection") {
  t.field("Colors", &busselection::Colors).field("Body", &busselection::Body);
}
