/*
 * Plays one voice at a time on the current audio backend and remembers which backend gave it out.
 * play() registers the source with the audio system, whose per-frame advance() pushes volume and
 * pitch changes and ends finished sounds. Disabling or destroying the source stops it.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/reflect/registry.h"

namespace engine {

void AudioSource::play() {
  stop();
  ++play_count_;
  if (!clip) return;
  AudioSystem& audio = AudioSystem::get();
  backend_ = audio.backend_handle();
  applied_volume_ = std::clamp(volume, 0.0f, 1.0f);
  voice_ = audio.backend().play(*clip, applied_volume_, loop);
  applied_pitch_ = 1.0f;
  apply_pitch(audio.backend());
  playing_time_ = 0.0f;
  if (voice_ >= 0) audio.add_playing(*this);
}

void AudioSource::stop() {
  if (voice_ < 0) return;
  // The id means something only to the backend that issued it; if that one is gone, forgetting the
  // id is enough.
  if (auto backend = backend_.lock()) backend->stop(voice_);
  voice_ = -1;
}

void AudioSource::apply_pitch(AudioBackend& backend) {
  const float wanted = std::clamp(pitch, 0.1f, 4.0f);
  if (voice_ < 0 || wanted == applied_pitch_) return;
  applied_pitch_ = wanted;
  backend.set_pitch(voice_, wanted);
}

void AudioSource::on_enable() {
  if (play_on_awake) play();
}

void AudioSource::on_disable() {
  stop();
}
void AudioSource::on_destroy() {
  stop();
}

void AudioSource::advance(float real_dt) {
  if (voice_ < 0) return;
  auto backend = backend_.lock();
  playing_time_ += real_dt;
  // Ends a one-shot by its length, as the null backend reports each voice as playing forever. An
  // unknown length, 0, never runs out.
  const bool ran_out = !loop && clip->length() > 0.0f && playing_time_ >= clip->length();
  if (!backend || ran_out || !backend->is_playing(voice_)) return stop();
  apply_pitch(*backend);
  const float wanted = std::clamp(volume, 0.0f, 1.0f);
  if (wanted == applied_volume_) return;
  applied_volume_ = wanted;
  backend->set_volume(voice_, wanted);
}

REGISTER_COMPONENT(AudioSource, "AudioSource") {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("pitch", &AudioSource::pitch);
  t.field("loop", &AudioSource::loop);
  t.field("play_on_awake", &AudioSource::play_on_awake);
  t.method("play", &AudioSource::play);
  t.method("stop", &AudioSource::stop);
}

}  // namespace engine
