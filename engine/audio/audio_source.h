#pragma once
// A sound source on a scene object. With `play_on_awake` it plays its clip
// every time it is activated, so restarting a sound object is deactivating and
// at once re-activating it. Deactivating it stops the sound. Sounds run in real
// time: the global time scale does not slow them.
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;  // 0..1, applied every frame
  float pitch = 1.0f;   // playback rate, applied every frame (the engine loop follows speed)
  bool loop = false;
  bool play_on_awake = true;

  // Plays the clip from its beginning (a source without a clip stays silent).
  void play();
  void stop();
  bool is_playing() const { return voice_ >= 0; }
  // How many times play() started the clip; tests and QA scripts count sounds with it.
  int play_count() const { return play_count_; }

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

  // Called by the audio system once a frame while playing.
  void advance(float real_dt);

 private:
  void apply_pitch(AudioBackend& backend);

  std::weak_ptr<AudioBackend> backend_;  // the one the current voice plays on
  int voice_ = -1;
  int play_count_ = 0;
  float playing_time_ = 0.0f;
  float applied_volume_ = -1.0f;
  float applied_pitch_ = 1.0f;
};

}  // namespace engine
