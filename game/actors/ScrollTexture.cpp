/*
 * Advances offset each frame and writes it to the main texture of the renderer's material. The
 * renderer is looked up on each enable, while offset is kept, so scrolling resumes where it
 * stopped.
 */
#include "game/actors/ScrollTexture.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time/clock.h"

namespace Train {

void ScrollTexture::on_enable() {
  renderer_.reset(game_object()->get_component<engine::MeshRenderer>());
}

void ScrollTexture::update() {
  offset += engine::Time::delta_time() * scrollSpeed / 10.0f;
  engine::MeshRenderer* renderer = renderer_.get();
  if (!renderer) return;
  if (auto material = renderer->material())
    material->set_texture_offset(engine::kMainTex, {offset, 0.0f});
}

REGISTER_COMPONENT(ScrollTexture, "ScrollTexture") {
  t.field("scrollSpeed", &ScrollTexture::scrollSpeed).field("offset", &ScrollTexture::offset);
}

}  // namespace Train
