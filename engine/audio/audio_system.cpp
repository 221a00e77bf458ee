/*
 * Holds the current backend and a list of playing sources. Once a frame it advances each by
 * unscaled time and drops those that ended or no longer exist; unloading the scene stops them all.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/time/clock.h"

namespace engine {

[[maybe_unused]] const bool audio_system_registered = register_system<AudioSystem>();

AudioSystem::AudioSystem() : backend_(std::make_shared<NullAudioBackend>()) {}

void AudioSystem::set_backend(std::unique_ptr<AudioBackend> backend) {
  if (backend)
    backend_ = std::move(backend);
  else
    backend_ = std::make_shared<NullAudioBackend>();
  // A new backend knows nothing of the volume set earlier.
  backend_->set_master_volume(AudioListener::master_volume());
}

void AudioSystem::add_playing(AudioSource& source) {
  // A source played again may still be listed; a second entry would advance it twice a frame.
  for (const auto& w : playing_)
    if (w.lock().get() == &source) return;
  playing_.push_back(source.weak_from_this());
}

void AudioSystem::end_frame() {
  const float dt = Time::unscaled_delta_time();
  std::erase_if(playing_, [dt](const std::weak_ptr<Component>& w) {
    auto c = w.lock();
    if (!c) return true;
    auto& source = static_cast<AudioSource&>(*c);
    source.advance(dt);
    return !source.is_playing();
  });
}

void AudioSystem::scene_unloaded() {
  for (const auto& w : playing_)
    if (auto c = w.lock()) static_cast<AudioSource&>(*c).stop();
  playing_.clear();
}

}  // namespace engine
