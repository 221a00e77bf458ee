/*
 * Copies the registered sound_manager's m_value onto the slider of its own object each frame,
 * provided that manager is still alive.
 */
#include "game/audio/bg_sound.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/ui/slider.h"
#include "game/audio/sound_manager.h"

void bg_sound::update() {
  const sound_manager* settings = sound_manager::instance.get();
  if (!settings || !settings->alive()) return;
  if (auto* slider = game_object()->get_component<engine::Slider>())
    slider->set_value(settings->m_value);
}

REGISTER_COMPONENT(bg_sound, "bg_sound") {}
