// The game's sounds, made in code at start-up: effects, voice-prompt tones and
// the two music loops, added to the engine's clip library by name.
#include <array>
#include <cmath>
#include <span>

#include "engine/audio/synth.h"

namespace {

using namespace engine::synth;

constexpr Partial kSine[] = {{1, 1}};
constexpr Partial kSoft[] = {{1, 1}, {2, 0.12}, {3, 0.05}};
constexpr Partial kHorn[] = {{1, 1},    {2, 0.55}, {3, 0.4}, {4, 0.25},
                             {5, 0.18}, {6, 0.1},  {7, 0.06}};
constexpr Partial kBell[] = {{1, 1}, {2, 0.3}, {3, 0.12}, {4.2, 0.08}};
constexpr Partial kPing[] = {{1, 1}, {2, 0.2}, {2.76, 0.15}};
constexpr Partial kPluck[] = {{1, 1}, {2, 0.35}, {3, 0.15}, {4, 0.07}};
constexpr Partial kBass[] = {{1, 1}, {2, 0.3}};

// Two air horns a third apart, sounding together.
void horn(Track& t) {
  for (int note : {63, 67})
    t.add(Note{0, midi_hz(note), 0.5f, kHorn, {.attack = 0.02, .hold = 0.68, .release = 0.1}});
  Biquad soften = Biquad::low_pass(2500, 0.7);
  filter(t.samples, soften);
}

// A burst of high noise with a sharp first puff, dying away.
void brake_hiss(Track& t) {
  Noise noise(7);
  Biquad high = Biquad::high_pass(1800, 0.7);
  Biquad band = Biquad::band_pass(5000, 0.8);
  for (long i = 0; i < t.size(); ++i) {
    const double s = static_cast<double>(i) / kSampleRate;
    const float x = noise.next();
    const float puff = static_cast<float>(1 + 1.5 * std::exp(-s / 0.03));
    t.samples[i] = puff * (0.6f * high.process(x) + band.process(x));
  }
  const Envelope env{.attack = 0.004, .hold = 0.9, .release = 0.1, .decay = 0.3};
  env.apply(t.samples.data(), t.size());
}

// One second of idle engine: firing harmonics and a pulsing rumble. Every
// frequency is a whole number of hertz, so the second ends where it began.
void engine_loop(Track& t) {
  constexpr double kFiring = 45;
  constexpr std::array<double, 8> kGains = {1, 0.7, 0.5, 0.35, 0.25, 0.18, 0.12, 0.08};
  std::vector<float> rumble(t.samples.size());
  Noise noise(3);
  for (float& v : rumble) v = noise.next();
  filter_loop(rumble, Biquad::low_pass(300, 0.7));
  normalise(rumble);
  for (long i = 0; i < t.size(); ++i) {
    const double s = static_cast<double>(i) / kSampleRate;
    double tone = 0;
    for (std::size_t k = 0; k < kGains.size(); ++k)
      tone += kGains[k] * std::sin(kTwoPi * (k + 1) * kFiring * s + 1.7 * k);
    const double chug = 1 + 0.15 * std::sin(kTwoPi * 15 * s);
    const double pulse = 0.5 + 0.5 * std::sin(kTwoPi * kFiring * s);
    t.samples[i] = static_cast<float>(tone * chug + 0.8 * rumble[i] * pulse);
  }
}

void coin(Track& t) {
  t.add(Note{
      0, midi_hz(83), 0.6f, kBell, {.attack = 0.002, .hold = 0.08, .release = 0.05, .decay = 0.1}});
  t.add(Note{0.07,
             midi_hz(88),
             0.8f,
             kBell,
             {.attack = 0.002, .hold = 0.45, .release = 0.08, .decay = 0.15}});
}

void checkpoint(Track& t) {
  t.add(Note{
      0, midi_hz(93), 1.0f, kPing, {.attack = 0.002, .hold = 0.6, .release = 0.1, .decay = 0.18}});
}

void button_click(Track& t) {
  Noise noise(11);
  t.add(Burst{0,
              0.6f,
              Biquad::high_pass(2000, 0.7),
              {.attack = 0.0005, .hold = 0.03, .release = 0.02, .decay = 0.004}},
        noise);
  t.add(Note{
      0, 1500, 0.8f, kSine, {.attack = 0.0005, .hold = 0.04, .release = 0.01, .decay = 0.008}});
}

// Three talkers murmuring: syllables of band-passed noise with short gaps and
// the odd pause. Nobody speaks over the join, so the loop joins in silence.
void passenger_chatter(Track& t) {
  Noise noise(23);
  struct Talker {
    double low_hz, high_hz;
    float gain;
  };
  for (const Talker& talker :
       {Talker{350, 700, 1.0f}, Talker{500, 1000, 0.7f}, Talker{700, 1400, 0.5f}}) {
    for (double at = noise.uniform(0.1, 0.4);;) {
      const double length = noise.uniform(0.09, 0.22);
      if (at + length > t.seconds() - 0.1) break;
      const auto filter = Biquad::band_pass(noise.uniform(talker.low_hz, talker.high_hz), 2.5);
      const float gain = talker.gain * static_cast<float>(noise.uniform(0.6, 1.0));
      t.add(Burst{at,
                  gain,
                  filter,
                  {.attack = length * 0.35, .hold = length * 0.5, .release = length * 0.5}},
            noise);
      const bool pause = noise.uniform(0, 1) < 0.2;
      at += length + (pause ? noise.uniform(0.3, 0.6) : noise.uniform(0.03, 0.08));
    }
  }
}

// Spoken-style turn prompts as tones: down for left, up for right, three even pips for forward.
void prompt(Track& t, std::initializer_list<std::pair<double, int>> tones, double note_length) {
  for (const auto& [start, note] : tones)
    t.add(Note{
        start, midi_hz(note), 0.7f, kSoft, {.attack = 0.01, .hold = note_length, .release = 0.06}});
}
void prompt_left(Track& t) {
  prompt(t, {{0.0, 79}, {0.25, 72}}, 0.17);
}
void prompt_right(Track& t) {
  prompt(t, {{0.0, 72}, {0.25, 79}}, 0.17);
}
void prompt_forward(Track& t) {
  prompt(t, {{0.0, 76}, {0.16, 76}, {0.32, 76}}, 0.08);
}

using Chord = std::array<int, 3>;  // MIDI notes, root first

// The chord's root in the octave from C2, where the bass plays.
int bass_note(const Chord& c) {
  return 36 + (c[0] - 36) % 12;
}

void add_pad(Track& t, const Chord& c, double start, double length, float gain) {
  for (int note : c)
    t.add(Note{start,
               midi_hz(note),
               gain,
               kSoft,
               {.attack = length * 0.2, .hold = length * 0.85, .release = length * 0.3}});
}

// Chord tones an octave up, one per step, in `pattern` order.
void add_arpeggio(Track& t, const Chord& c, double start, double step, std::span<const int> pattern,
                  float gain) {
  for (std::size_t i = 0; i < pattern.size(); ++i)
    t.add(Note{start + i * step,
               midi_hz(c[pattern[i]] + 12),
               gain,
               kPluck,
               {.attack = 0.005, .hold = step * 0.9, .release = step, .decay = step * 0.8}});
}

// Slow bars of a pad, a bass on the first and third beats and a gentle arpeggio.
void music_menu(Track& t) {
  constexpr double kBeat = 60.0 / 80;
  constexpr Chord kChords[] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  constexpr int kPattern[] = {0, 1, 2, 1};
  for (int bar = 0; bar * 4 * kBeat < t.seconds(); ++bar) {
    const Chord& c = kChords[bar % std::size(kChords)];
    const double start = bar * 4 * kBeat;
    add_pad(t, c, start, 4 * kBeat, 0.18f);
    for (int beat : {0, 2})
      t.add(Note{start + beat * kBeat,
                 midi_hz(bass_note(c)),
                 0.45f,
                 kBass,
                 {.attack = 0.01, .hold = 1.6 * kBeat, .release = 0.4 * kBeat, .decay = kBeat}});
    add_arpeggio(t, c, start, kBeat, kPattern, 0.12f);
  }
}

// Bars with an easy pulse: eighth-note bass and arpeggio over a soft pad, a
// light hi-hat on the off-beats; the second half turns the arpeggio round.
void music_drive(Track& t) {
  constexpr double kBeat = 60.0 / 120;
  constexpr double kEighth = kBeat / 2;
  constexpr Chord kChords[] = {{62, 66, 69}, {59, 62, 66}, {55, 59, 62}, {57, 61, 64}};
  constexpr int kRising[] = {0, 1, 2, 1, 0, 1, 2, 1};
  constexpr int kFalling[] = {2, 1, 0, 1, 2, 1, 0, 2};
  const int bars = static_cast<int>(std::lround(t.seconds() / (4 * kBeat)));
  Noise noise(5);
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& c = kChords[bar % std::size(kChords)];
    const double start = bar * 4 * kBeat;
    add_pad(t, c, start, 4 * kBeat, 0.1f);
    add_arpeggio(t, c, start, kEighth, bar < bars / 2 ? kRising : kFalling, 0.1f);
    for (int i = 0; i < 8; ++i) {
      const double at = start + i * kEighth;
      t.add(Note{at,
                 midi_hz(bass_note(c)),
                 0.35f,
                 kBass,
                 {.attack = 0.005, .hold = 0.2, .release = 0.08, .decay = 0.15}});
      if (i % 2 == 1)
        t.add(Burst{at,
                    0.08f,
                    Biquad::high_pass(7000, 0.7),
                    {.attack = 0.001, .hold = 0.02, .release = 0.03, .decay = 0.015}},
              noise);
    }
  }
}

// Loop lengths are whole bars (music) or a whole number of engine cycles.
constexpr Recipe kRecipes[] = {
    {"horn", 0.8, false, 0.85f, horn},
    {"brake_hiss", 1.0, false, 0.7f, brake_hiss},
    {"engine_loop", 1.0, true, 0.6f, engine_loop},
    {"coin", 0.6, false, 0.8f, coin},
    {"checkpoint", 0.7, false, 0.8f, checkpoint},
    {"button_click", 0.05, false, 0.5f, button_click},
    {"passenger_chatter", 4.0, true, 0.35f, passenger_chatter},
    {"prompt_left", 0.5, false, 0.8f, prompt_left},
    {"prompt_right", 0.5, false, 0.8f, prompt_right},
    {"prompt_forward", 0.5, false, 0.8f, prompt_forward},
    {"music_menu", 12.0, true, 0.6f, music_menu},
    {"music_drive", 16.0, true, 0.6f, music_drive},
};

[[maybe_unused]] const bool added = add_recipes(kRecipes);

}  // namespace
