#pragma once
// Sound through SDL_mixer. The device always runs at 44.1 kHz, 16-bit stereo
// (SDL converts for the hardware), so every chunk and the pitch resampler work
// in that one format. Channel 0 is kept for music (clips named "music_..."):
// one tune at a time, never taken by effects. Effects share the other channels;
// when all are busy the oldest one-shot gives way, a loop never does.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace engine {

// Plays stereo 16-bit frames at a changeable rate with linear interpolation.
// The mixer calls render() from its own thread; set_pitch() may come from any.
class PitchResampler {
 public:
  void start(const std::int16_t* frames, std::size_t frame_count, bool loop, float pitch);
  void set_pitch(float pitch);
  float pitch() const { return pitch_.load(); }
  // Writes `frame_count` stereo frames; silence once a one-shot has run out.
  void render(std::int16_t* out, std::size_t frame_count);

 private:
  const std::int16_t* frames_ = nullptr;
  std::size_t count_ = 0;
  bool loop_ = false;
  double position_ = 0.0;  // in frames
  std::atomic<float> pitch_{1.0f};
};

struct SdlAudioOptions {
  std::string driver;  // empty: SDL's own choice (SDL_AUDIODRIVER, else the platform's)
  std::string fallback_driver = "dummy";  // tried when the first one will not open
  int channels = 24;                      // mixing channels, music's included
};

class SdlMixerBackend : public AudioBackend {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kMaxChannels = 256;

  // Starts SDL audio and the mixer on `driver` (empty: SDL's choice); nullptr
  // when either fails or another SDL backend is already open. The driver is
  // only chosen here if nothing else has started SDL audio before.
  static std::unique_ptr<SdlMixerBackend> open(const std::string& driver, int channels);
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  int play(AudioClip& clip, float volume, bool loop) override;
  void stop(int voice) override;
  void set_volume(int voice, float volume) override;
  void set_pitch(int voice, float pitch) override;
  bool is_playing(int voice) const override;
  void set_master_volume(float volume) override;

  // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
  const std::string& driver() const { return driver_; }
  int channel_count() const { return static_cast<int>(channels_.size()); }
  // The mixer channel a voice is playing on; -1 once it has ended.
  int channel(int voice) const;
  float pitch(int voice) const;

 private:
  struct Channel {
    int voice = -1;
    bool loop = false;
    std::uint64_t started = 0;  // play order, to find the oldest
    float volume = 1.0f;        // the source's, before the master volume
    bool pitched = false;       // the resampler is hooked on
    PitchResampler resampler;
  };

  SdlMixerBackend(std::string driver, int channels);
  Mix_Chunk* chunk_for(AudioClip& clip);
  int free_channel() const;
  void apply_volume(int channel);

  std::string driver_;
  std::vector<Channel> channels_;  // fixed size: the mixer thread holds pointers into it
  std::unordered_map<const AudioClip*, Mix_Chunk*> chunks_;
  float master_ = 1.0f;
  std::uint64_t plays_ = 0;
  int next_serial_ = 0;
};

// The SDL backend on the asked driver, else on the fallback driver, else the
// null backend. Never throws; says in the log which one it ended on.
std::unique_ptr<AudioBackend> open_audio_backend(const SdlAudioOptions& options = {});

}  // namespace engine
