/*
 * Reads two sliders each frame and passes their values on: sound to the master volume, music to
 * one AudioSource. The last enabled instance is registered for other components to read.
 */
#include "game/audio/sound_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/ui/slider.h"

std::shared_ptr<sound_manager> sound_manager::instance;

namespace {
// Gives null both for an unset object and for one without a Slider, so callers need one test.
engine::Slider* slider_on(const engine::Ref<engine::GameObject>& object) {
  engine::GameObject* o = object.get();
  return o ? o->get_component<engine::Slider>() : nullptr;
}
}  // namespace

void sound_manager::on_enable() {
  instance = std::static_pointer_cast<sound_manager>(shared_from_this());
}

void sound_manager::update() {
  if (engine::Slider* sound = slider_on(sound_slider)) {
    s_value = sound->value();
    engine::AudioListener::set_master_volume(s_value);
  }
  engine::Slider* music = slider_on(music_slider);
  if (!music) return;
  // Stored before the source is looked up, so readers of m_value get the slider's value even when
  // no music source exists.
  m_value = music->value();
  engine::GameObject* source_object = bg_sound.get();
  if (auto* source = source_object ? source_object->get_component<engine::AudioSource>() : nullptr)
    source->volume = m_value;
}

REGISTER_COMPONENT(sound_manager, "sound_manager") {
  t.field("sound_slider", &sound_manager::sound_slider)
      .field("music_slider", &sound_manager::music_slider)
      .field("bg_sound", &sound_manager::bg_sound)
      .field("s_value", &sound_manager::s_value)
      .field("m_value", &sound_manager::m_value)
      .instance_field("instance", &sound_manager::instance);
}
