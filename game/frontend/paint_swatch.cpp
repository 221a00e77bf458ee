/*
 * Polls the shared Bus_selection::counter every frame and names that bus's texture number paint as
 * this object's sprite, so a change of bus shows without any call. A missing link, an index out of
 * range or an empty texture leaves the last sprite in place.
 */
#include "game/frontend/paint_swatch.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/frontend/Bus_selection.h"
#include "game/frontend/bus_material.h"

void paint_swatch::update() {
  auto* image = game_object()->get_component<engine::Image>();
  const Bus_selection* shop = garage.get();
  if (!image || !shop) return;
  const bus_material* shown = shop->model(Bus_selection::counter);
  if (!shown || paint < 0 || paint >= static_cast<int>(shown->bus_textures.size())) return;
  if (const auto& texture = shown->bus_textures[static_cast<size_t>(paint)])
    image->sprite = texture->name();
}

REGISTER_COMPONENT(paint_swatch, "paint_swatch") {
  t.field("garage", &paint_swatch::garage).field("paint", &paint_swatch::paint);
}
