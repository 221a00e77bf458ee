#pragma once
// Where sound actually goes. The audio system talks to one backend; the null
// backend (headless runs, tests, no sound card) plays nothing and lets every
// voice run until it is stopped or its clip's known length has passed.
#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts the clip from its beginning; returns a voice id, or -1 when it cannot play.
  virtual int play(AudioClip& clip, float volume, bool loop) = 0;
  virtual void stop(int voice) = 0;
  virtual void set_volume(int voice, float volume) = 0;
  // Playback rate, which moves the pitch with it (1 = as recorded); ignored where unsupported.
  virtual void set_pitch(int /*voice*/, float /*pitch*/) {}
  // False once a voice has ended by itself.
  virtual bool is_playing(int voice) const = 0;
  virtual void set_master_volume(float volume) = 0;
};

class NullAudioBackend : public AudioBackend {
 public:
  int play(AudioClip&, float, bool) override { return next_voice_++; }
  void stop(int) override {}
  void set_volume(int, float) override {}
  bool is_playing(int) const override { return true; }
  void set_master_volume(float) override {}

 private:
  int next_voice_ = 0;
};

}  // namespace engine
