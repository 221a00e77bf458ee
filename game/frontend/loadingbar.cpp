/*
 * Empties the image on activation, then each frame adds a tenth of the elapsed seconds to its
 * fill; with no image set, both steps do nothing.
 */
#include "game/frontend/loadingbar.h"

#include "engine/reflect/registry.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"

namespace {

constexpr float kFillPerSecond = 0.1f;

}  // namespace

void loadingbar::on_enable() {
  if (engine::Image* image = LoadingImage.get()) image->set_fill_amount(0.0f);
}

void loadingbar::update() {
  if (engine::Image* image = LoadingImage.get())
    image->set_fill_amount(image->fill_amount() + engine::Time::delta_time() * kFillPerSecond);
}

REGISTER_COMPONENT(loadingbar, "loadingbar") {
  t.field("LoadingImage", &loadingbar::LoadingImage);
}
