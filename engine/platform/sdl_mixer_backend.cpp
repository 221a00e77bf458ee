/*
 * Plays audio clips on SDL_mixer channels and gives the caller a voice number for each sound.
 * play() takes the clip's decoded chunk from a cache and picks a channel; later calls pass the
 * voice through channel(), which turns away voices whose sound has ended or been replaced. A pitch
 * change hooks a PitchResampler onto the channel, which the mixer thread then reads from.
 * SDL_mixer's state is global, so open() refuses a second instance while one exists.
 */
#include "engine/platform/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/scene/content.h"

namespace engine {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kFrameBytes = 4;  // 16-bit stereo

bool& mixer_in_use() {
  static bool in_use = false;
  return in_use;
}

int mix_volume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool is_music(const AudioClip& clip) {
  return clip.name().starts_with("music");
}

Mix_Chunk* load_chunk(const AudioClip& clip) {
  if (clip.samples().empty()) return Mix_LoadWAV((content_dir() / clip.name()).string().c_str());
  // The WAV bytes are local, which is enough: Mix_LoadWAV_RW decodes them into the chunk's own
  // memory before it returns.
  const std::vector<std::uint8_t> wav = synth::wav_file(clip.samples(), clip.sample_rate());
  return Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
}

void pitch_effect(int, void* stream, int bytes, void* resampler) {
  static_cast<PitchResampler*>(resampler)->render(static_cast<std::int16_t*>(stream),
                                                  static_cast<std::size_t>(bytes / kFrameBytes));
}

// SDL audio and the mixer on `driver`; false, with everything shut again, when either fails.
bool start_audio(const std::string& driver) {
  // The override hint outranks the SDL_AUDIODRIVER variable. With no driver named, a hint left by
  // an earlier attempt has to be dropped, or it would still decide.
  if (driver.empty())
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  else
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  const std::string on = driver.empty() ? "the default driver" : "'" + driver + "'";
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    warn("audio: SDL audio will not start on " + on + ": " + SDL_GetError());
    return false;
  }
  // No allowed changes: SDL converts to whatever the hardware wants, so we keep one format.
  if (Mix_OpenAudioDevice(SdlMixerBackend::kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0)
    return true;
  warn("audio: no mixer on " + on + ": " + Mix_GetError());
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

}  // namespace

void PitchResampler::start(const std::int16_t* frames, std::size_t frame_count, bool loop,
                           float pitch) {
  frames_ = frames;
  count_ = frame_count;
  loop_ = loop;
  position_ = 0.0;
  set_pitch(pitch);
}

void PitchResampler::set_pitch(float pitch) {
  pitch_.store(std::max(pitch, 0.0f));
}

// The position is fractional: at 3.25 the output is three quarters of frame 3 and one quarter of
// frame 4. It then moves on by the pitch, so 2.0 plays at double speed and 0 holds one frame.
void PitchResampler::render(std::int16_t* out, std::size_t frame_count) {
  const double step = pitch_.load();
  for (std::size_t i = 0; i < frame_count; ++i, out += 2) {
    const auto at = static_cast<std::size_t>(position_);
    if (at >= count_) {
      out[0] = out[1] = 0;
      continue;
    }
    std::size_t next = at + 1;
    // After the last frame a loop blends into frame 0, while a one-shot has nothing to blend with
    // and repeats its last frame.
    if (next == count_) next = loop_ ? 0 : at;
    const double frac = position_ - static_cast<double>(at);
    for (int c = 0; c < 2; ++c) {
      const double a = frames_[2 * at + c];
      const double b = frames_[2 * next + c];
      out[c] = static_cast<std::int16_t>(std::lround(a + (b - a) * frac));
    }
    position_ += step;
    if (loop_ && position_ >= static_cast<double>(count_))
      position_ = std::fmod(position_, static_cast<double>(count_));
  }
}

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open(const std::string& driver, int channels) {
  if (mixer_in_use()) {
    warn("audio: the SDL mixer is already open");
    return nullptr;
  }
  if (!start_audio(driver)) return nullptr;
  const char* name = SDL_GetCurrentAudioDriver();
  return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(name ? name : "", channels));
}

// At least 2 channels, so effects have one beside music; at most kMaxChannels, or voice %
// kMaxChannels would no longer name the channel.
SdlMixerBackend::SdlMixerBackend(std::string driver, int channels)
    : driver_(std::move(driver)), channels_(std::clamp(channels, 2, kMaxChannels)) {
  mixer_in_use() = true;
  Mix_AllocateChannels(channel_count());
}

SdlMixerBackend::~SdlMixerBackend() {
  // Halting first keeps the mixer thread from reading a chunk being freed or a resampler in
  // channels_.
  Mix_HaltChannel(-1);
  for (const auto& [clip, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mixer_in_use() = false;
}

Mix_Chunk* SdlMixerBackend::chunk_for(AudioClip& clip) {
  if (auto it = chunks_.find(&clip); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = load_chunk(clip);
  // The length is bytes over bytes per second: 352800 / (4 * 44100) makes 2 seconds.
  if (chunk)
    clip.set_length(static_cast<float>(chunk->alen) / (kFrameBytes * kRate));
  else
    warn("audio: cannot load clip '" + clip.name() + "': " + Mix_GetError());
  chunks_.emplace(&clip, chunk);  // a clip that failed once is not tried again
  return chunk;
}

// Gives the first idle effect channel, else the one-shot that started earliest. Returns -1 when
// loops hold them all, and play() then drops the new sound.
int SdlMixerBackend::free_channel() const {
  int oldest = -1;
  for (int ch = kMusicChannel + 1; ch < channel_count(); ++ch) {
    if (!Mix_Playing(ch)) return ch;
    const Channel& c = channels_[ch];
    if (!c.loop && (oldest < 0 || c.started < channels_[oldest].started)) oldest = ch;
  }
  return oldest;
}

int SdlMixerBackend::play(AudioClip& clip, float volume, bool loop) {
  Mix_Chunk* chunk = chunk_for(clip);
  if (!chunk) return -1;
  const int ch = is_music(clip) ? kMusicChannel : free_channel();
  if (ch < 0) return -1;
  Mix_HaltChannel(ch);  // the tune before, or the oldest one-shot giving way
  Channel& c = channels_[ch];
  // The remainder of a voice is its channel: serial 3 on channel 5 makes 773, and 773 % 256 is 5.
  // The serial wraps at INT_MAX / kMaxChannels so that the product cannot overflow.
  c.voice = next_serial_ * kMaxChannels + ch;
  next_serial_ = (next_serial_ + 1) % (INT_MAX / kMaxChannels);
  c.loop = loop;
  c.started = ++plays_;
  c.volume = volume;
  // Halting has removed the channel's effects, so the next set_pitch() must hook the resampler on
  // again.
  c.pitched = false;
  // Set before playing, as the channel would otherwise start at the last sound's volume.
  apply_volume(ch);
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
    warn("audio: cannot play '" + clip.name() + "': " + Mix_GetError());
    c.voice = -1;
  }
  return c.voice;
}

// A voice counts only while its channel carries that very number and is playing. Once channel 5
// holds voice 2309, the old voice 773 gives -1, so late calls on it leave the new sound alone.
int SdlMixerBackend::channel(int voice) const {
  if (voice < 0) return -1;
  const int ch = voice % kMaxChannels;
  if (ch >= channel_count() || channels_[ch].voice != voice || !Mix_Playing(ch)) return -1;
  return ch;
}

void SdlMixerBackend::stop(int voice) {
  const int ch = channel(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  channels_[ch].voice = -1;
}

bool SdlMixerBackend::is_playing(int voice) const {
  return channel(voice) >= 0;
}

void SdlMixerBackend::apply_volume(int ch) {
  Mix_Volume(ch, mix_volume(channels_[ch].volume * master_));
}

void SdlMixerBackend::set_volume(int voice, float volume) {
  const int ch = channel(voice);
  if (ch < 0) return;
  channels_[ch].volume = volume;
  apply_volume(ch);
}

void SdlMixerBackend::set_master_volume(float volume) {
  master_ = std::clamp(volume, 0.0f, 1.0f);
  // The mixer is given the product of both volumes, so each channel is worked out again from its
  // stored one.
  for (int ch = 0; ch < channel_count(); ++ch) apply_volume(ch);
}

void SdlMixerBackend::set_pitch(int voice, float pitch) {
  const int ch = channel(voice);
  if (ch < 0) return;
  Channel& c = channels_[ch];
  if (c.pitched) return c.resampler.set_pitch(pitch);
  // The mixer keeps the chunk running (and ends a one-shot); the effect
  // replaces what it hands over with our own read at the new rate.
  const Mix_Chunk* chunk = Mix_GetChunk(ch);
  // Filled in before it is registered, since the mixer thread may call it at once and only the
  // pitch is atomic.
  c.resampler.start(reinterpret_cast<const std::int16_t*>(chunk->abuf), chunk->alen / kFrameBytes,
                    c.loop, pitch);
  c.pitched = Mix_RegisterEffect(ch, pitch_effect, nullptr, &c.resampler) != 0;
  if (!c.pitched) warn(std::string("audio: no pitch effect: ") + Mix_GetError());
}

float SdlMixerBackend::pitch(int voice) const {
  const int ch = channel(voice);
  return ch >= 0 && channels_[ch].pitched ? channels_[ch].resampler.pitch() : 1.0f;
}

std::unique_ptr<AudioBackend> open_audio_backend(const SdlAudioOptions& options) {
  if (auto backend = SdlMixerBackend::open(options.driver, options.channels)) return backend;
  // A fallback equal to the driver that just failed is not tried a second time.
  if (options.fallback_driver != options.driver) {
    if (auto backend = SdlMixerBackend::open(options.fallback_driver, options.channels)) {
      warn("audio: playing on the '" + backend->driver() + "' driver instead");
      return backend;
    }
  }
  warn("audio: no sound device; the game plays silently");
  return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
