/*
 * Builds up a texture offset from speed and frame time, so the slide keeps its pace at any frame
 * rate.
 */
#include "game/actors/Animationtexture.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time/clock.h"

void Animationtexture::late_update() {
  // Comes before the renderer checks, so the offset keeps advancing while the renderer is
  // disabled.
  uvOffset += Animationspeed * engine::Time::delta_time();
  auto* renderer = game_object()->get_component<engine::MeshRenderer>();
  if (!renderer || !renderer->enabled()) return;
  if (auto material = renderer->material())
    material->set_texture_offset(engine::kMainTex, uvOffset);
}

REGISTER_COMPONENT(Animationtexture, "Animationtexture") {
  t.field("Animationspeed", &Animationtexture::Animationspeed);
}
