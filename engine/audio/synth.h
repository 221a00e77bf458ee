#pragma once
// The game's sounds, made in code at start: effects, voice-prompt tones and the
// two music loops. Every clip is mono 16-bit at kSampleRate and leaves headroom
// below full scale; the loops join their last sample to their first.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::synth {

inline constexpr int kSampleRate = 44100;

struct ClipInfo {
  std::string name;  // the clip name scene data uses, e.g. "horn"
  bool loop;         // meant to be played looped
};

// Every clip this module makes.
const std::vector<ClipInfo>& clips();

// The named clip's samples; empty for a name this module does not make.
std::vector<std::int16_t> render(std::string_view name);

// Renders every clip into the shared clip library (AudioClip::get). Once per process.
void register_clips();

// The samples as a mono 16-bit RIFF/WAVE file; the mixer reads our clips through it.
std::vector<std::uint8_t> wav_file(const std::vector<std::int16_t>& samples, int sample_rate);

// Pitch for "engine_loop" at an engine speed from 0 (idle) to 1 (top speed).
float engine_pitch(float engine_speed);

}  // namespace engine::synth
