/*
 * Drives an image's alpha from the clock: on_enable records the start time, update turns the
 * elapsed share of lerpDuration into alpha, and on_disable leaves the image transparent.
 */
#include "game/actors/Fade.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"

void Fade::set_alpha(float alpha) {
  if (engine::Image* i = image.get()) i->colour.a = alpha;
}

void Fade::on_enable() {
  image.reset(game_object()->get_component<engine::Image>());
  set_alpha(0.0f);
  lerpNow = true;
  lerpStart = static_cast<float>(engine::Time::time());
}

void Fade::update() {
  if (!lerpNow) return;
  const float elapsed = static_cast<float>(engine::Time::time()) - lerpStart;
  float alpha = std::clamp(elapsed / lerpDuration, 0.0f, 1.0f);
  // Past the duration the clamped alpha of 1 is replaced by 0, so the image vanishes in the frame
  // that ends the fade.
  if (elapsed > lerpDuration) {
    lerpNow = false;
    alpha = 0.0f;
  }
  set_alpha(alpha);
}

void Fade::on_disable() {
  set_alpha(0.0f);
}

REGISTER_COMPONENT(Fade, "Fade") {
  t.field("lerpNow", &Fade::lerpNow)
      .field("image", &Fade::image)
      .field("lerpStart", &Fade::lerpStart);
}
