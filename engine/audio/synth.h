#pragma once
// Sounds made in code: deterministic noise, filters, notes and noise bursts mixed
// into a track, and the library of clip recipes the game adds at start-up. Every
// clip is mono 16-bit at kSampleRate and leaves headroom below full scale; a
// looped track joins its last sample to its first.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::synth {

inline constexpr int kSampleRate = 44100;

inline constexpr double kTwoPi = 6.283185307179586;

inline long samples_for(double seconds) {
  return std::lround(seconds * kSampleRate);
}

inline double midi_hz(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Deterministic white noise (xorshift), so every run makes the same sounds.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483648.0 - 1.0);
  }
  double uniform(double lo, double hi) { return lo + (hi - lo) * (next() * 0.5 + 0.5); }

 private:
  std::uint32_t state_;
};

// Second-order filters after the audio-EQ cookbook.
class Biquad {
 public:
  static Biquad low_pass(double hz, double q) {
    const auto [c, alpha] = shape(hz, q);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  }
  static Biquad high_pass(double hz, double q) {
    const auto [c, alpha] = shape(hz, q);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  }
  // Unity gain at the centre.
  static Biquad band_pass(double hz, double q) {
    const auto [c, alpha] = shape(hz, q);
    return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
  }
  float process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
  }

 private:
  static std::pair<double, double> shape(double hz, double q) {
    const double w = kTwoPi * hz / kSampleRate;
    return {std::cos(w), std::sin(w) / (2 * q)};
  }
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
      : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}

  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

struct Envelope {
  double attack = 0.005;
  double hold = 0.1;  // from the start to the release
  double release = 0.05;
  double decay = 0.0;  // time constant of the fall while held; 0 holds steady

  double total() const { return hold + release; }
  // Shapes `count` samples that start with the envelope.
  void apply(float* v, long count) const {
    const double fall = decay > 0 ? std::exp(-1.0 / (decay * kSampleRate)) : 1.0;
    double level = 1.0;
    for (long i = 0; i < count; ++i, level *= fall) {
      const double t = static_cast<double>(i) / kSampleRate;
      double g = level;
      if (t < attack) g *= t / attack;
      if (t > hold) g *= 1.0 - (t - hold) / release;
      v[i] *= g > 0 ? static_cast<float>(g) : 0.0f;
    }
  }
};

struct Partial {
  double ratio;
  double gain;
};
struct Note {
  double start;
  double hz;
  float gain;
  std::span<const Partial> timbre;
  Envelope env;
};

struct Burst {
  double start;
  float gain;
  Biquad filter;
  Envelope env;
};

// A clip being rendered. In a loop, whatever runs past the end carries on
// from the start, which is what makes the join seamless.
struct Track {
  std::vector<float> samples;
  bool loop = false;

  Track(double seconds, bool looped) : samples(samples_for(seconds)), loop(looped) {}
  long size() const { return static_cast<long>(samples.size()); }
  double seconds() const { return static_cast<double>(size()) / kSampleRate; }
  // Adds `count` samples at `first`; in a loop what runs past the end wraps round.
  void mix(long first, const std::vector<float>& v) {
    float* out = samples.data();
    const long n = size();
    const long count = static_cast<long>(v.size());
    for (long i = 0; i < count; ++i) {
      long at = first + i;
      if (at >= n) {
        if (!loop) return;
        at %= n;
      }
      out[at] += v[i];
    }
  }

  void add(const Note& n) {
    std::vector<float> v(samples_for(n.env.total()));
    for (const Partial& p : n.timbre) {
      // A rotating phasor, cheaper than a sine a sample; partials near Nyquist are left out.
      const double w = kTwoPi * n.hz * p.ratio / kSampleRate;
      if (w > kTwoPi * 0.45) continue;
      const double step_re = std::cos(w), step_im = std::sin(w);
      double re = 1, im = 0;
      float* out = v.data();
      for (long i = 0, count = static_cast<long>(v.size()); i < count; ++i) {
        out[i] += static_cast<float>(n.gain * p.gain * im);
        const double next_re = re * step_re - im * step_im;
        im = im * step_re + re * step_im;
        re = next_re;
      }
    }
    n.env.apply(v.data(), static_cast<long>(v.size()));
    mix(samples_for(n.start), v);
  }

  void add(Burst b, Noise& noise) {
    std::vector<float> v(samples_for(b.env.total()));
    for (float& x : v) x = b.gain * b.filter.process(noise.next());
    b.env.apply(v.data(), static_cast<long>(v.size()));
    mix(samples_for(b.start), v);
  }
};

// Scales the track so its loudest sample sits at `peak` of full scale.
inline std::vector<std::int16_t> finish(const Track& t, float peak) {
  float loudest = 0;
  for (float s : t.samples) loudest = std::max(loudest, std::abs(s));
  const float scale = loudest > 0 ? peak * 32767.0f / loudest : 0.0f;
  std::vector<std::int16_t> out(t.samples.size());
  std::transform(t.samples.begin(), t.samples.end(), out.begin(),
                 [scale](float s) { return static_cast<std::int16_t>(std::lround(s * scale)); });
  return out;
}

inline void normalise(std::vector<float>& s) {
  float loudest = 0;
  for (float v : s) loudest = std::max(loudest, std::abs(v));
  if (loudest > 0)
    for (float& v : s) v /= loudest;
}

inline void filter(std::vector<float>& s, Biquad& f) {
  for (float& v : s) v = f.process(v);
}

// Filters a looping signal in its steady state: a first lap warms the filter
// up, so the second lap's end leads into its start.
inline void filter_loop(std::vector<float>& s, Biquad f) {
  for (float v : s) f.process(v);
  filter(s, f);
}

// How a named clip is made: its length, whether it loops, the loudest sample
// (of full scale) and the code that fills the track.
struct Recipe {
  const char* name;
  double seconds;
  bool loop;
  float peak;
  void (*fill)(Track&);
};

// Adds recipes to the library; the game adds its own from a static initialiser.
bool add_recipes(std::span<const Recipe> recipes);

struct ClipInfo {
  std::string name;  // the clip name scene data uses, e.g. "horn"
  bool loop;         // meant to be played looped
};

// Every clip the library makes.
std::vector<ClipInfo> clips();

// The named clip's samples; empty for a name no recipe makes.
std::vector<std::int16_t> render(std::string_view name);

// Renders every clip into the shared clip library (AudioClip::get). Once per process.
void register_clips();

// The samples as a mono 16-bit RIFF/WAVE file; the mixer reads our clips through it.
std::vector<std::uint8_t> wav_file(const std::vector<std::int16_t>& samples, int sample_rate);

// Pitch for "engine_loop" at an engine speed from 0 (idle) to 1 (top speed).
float engine_pitch(float engine_speed);

}  // namespace engine::synth
