/*
 * Renders the game's clips and measures the samples: length, loudness, headroom, clean ends or
 * loop seams, and the tone pattern of the prompts. The kClips table feeds the parameterised tests
 * and is also compared entry by entry with clips(), so its order must match the order there. Tests
 * share one cached copy of each clip through rendered(), and the repeatability test holds a fresh
 * render against that copy.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/audio_clip.h"

namespace engine::synth {
namespace {

using Samples = std::vector<std::int16_t>;

struct Expected {
  const char* name;
  double seconds;
  bool loop;
};

// GoogleTest finds this by argument-dependent lookup and prints the clip's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const Expected& e, std::ostream* os) {
  *os << e.name;
}

const Expected kClips[] = {
    {"horn", 0.8, false},
    {"brake_hiss", 1.0, false},
    {"engine_loop", 1.0, true},
    {"coin", 0.6, false},
    {"checkpoint", 0.7, false},
    {"button_click", 0.05, false},
    {"passenger_chatter", 4.0, true},
    {"prompt_left", 0.5, false},
    {"prompt_right", 0.5, false},
    {"prompt_forward", 0.5, false},
    {"music_menu", 12.0, true},
    {"music_drive", 16.0, true},
};

// The music takes a while to make in a debug build, so each clip is made once.
const Samples& rendered(const std::string& name) {
  // A std::map does not move its entries, so references returned earlier stay valid when later
  // clips are added.
  static std::map<std::string, Samples> cache;
  auto it = cache.find(name);
  if (it == cache.end()) it = cache.emplace(name, render(name)).first;
  return it->second;
}

double rms(const Samples& s) {
  double sum = 0;
  for (std::int16_t v : s) sum += double(v) * v;
  // An empty clip gives 0/0, which is NaN, and fails the loudness check because no comparison with
  // NaN holds.
  return std::sqrt(sum / s.size());
}

int peak(const Samples& s) {
  int p = 0;
  // Widened to int because the magnitude of -32768 is 32768, one more than a 16-bit sample can
  // hold.
  for (std::int16_t v : s) p = std::max(p, std::abs(int(v)));
  return p;
}

class SynthClip : public testing::TestWithParam<Expected> {};

TEST_P(SynthClip, HasItsLengthIsAudibleAndKeepsHeadroom) {
  const Samples& s = rendered(GetParam().name);
  EXPECT_EQ(s.size(), std::size_t(std::lround(GetParam().seconds * kSampleRate)));
  EXPECT_GT(rms(s), 0.02 * 32767) << "too quiet to hear";
  // A mix that ran past full scale would have been cut flat at 32767.
  EXPECT_LT(peak(s), 0.9 * 32767);
}

TEST_P(SynthClip, JoinsWithoutAJumpWhereItWrapsOrStops) {
  const Samples& s = rendered(GetParam().name);
  // Stops the test here on an empty clip, where front() and back() would be undefined.
  ASSERT_GE(s.size(), 2u);
  int largest_step = 0;
  for (std::size_t i = 1; i < s.size(); ++i)
    largest_step = std::max(largest_step, std::abs(s[i] - s[i - 1]));
  if (GetParam().loop) {
    // The step from the last sample back to the first is like any other step.
    const int seam = std::abs(s.front() - s.back());
    // Two limits apply. The fixed one, about 655, catches a click in a clip whose own steps are
    // large, and the relative one catches a jump that stands out in a smooth clip.
    EXPECT_LT(seam, 0.02 * 32767);
    EXPECT_LE(seam, largest_step);
  } else {
    // One-shots start and end at rest, so they never click.
    EXPECT_LT(std::abs(s.front()), 0.01 * 32767);
    EXPECT_LT(std::abs(s.back()), 0.01 * 32767);
  }
}

INSTANTIATE_TEST_SUITE_P(AllClips, SynthClip, testing::ValuesIn(kClips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Synth, ListsExactlyTheGameClipsWithTheirLoopFlags) {
  ASSERT_EQ(clips().size(), std::size(kClips));
  for (std::size_t i = 0; i < clips().size(); ++i) {
    EXPECT_EQ(clips()[i].name, kClips[i].name);
    EXPECT_EQ(clips()[i].loop, kClips[i].loop) << kClips[i].name;
  }
  EXPECT_TRUE(render("no_such_clip").empty());
}

TEST(Synth, RegisteringFillsTheClipLibrary) {
  register_clips();
  for (const Expected& e : kClips) {
    const auto clip = AudioClip::get(e.name);
    EXPECT_EQ(clip->samples(), rendered(e.name)) << e.name;
    EXPECT_EQ(clip->sample_rate(), kSampleRate);
    // The length comes from a whole number of samples, so it may differ slightly from the nominal
    // seconds.
    EXPECT_NEAR(clip->length(), e.seconds, 1e-4) << e.name;
  }
}

TEST(Synth, RendersTheSameSoundsEveryTime) {
  EXPECT_EQ(render("passenger_chatter"), rendered("passenger_chatter"));
}

// The tone bursts of a prompt and the pitch of each, from its zero crossings.
std::vector<double> burst_pitches(const Samples& s) {
  constexpr std::size_t kWindow = kSampleRate / 200;  // 5 ms
  // Measured against the clip's own peak, so the result does not depend on how loud the prompt is
  // mixed.
  const double threshold = 0.2 * peak(s);
  std::vector<double> pitches;
  std::size_t begin = 0;
  bool loud = false;
  // A burst begins at the first loud window and is recorded when a quiet one follows, so two tones
  // need a quiet gap between them to count as two. A tail shorter than one window is not looked
  // at.
  for (std::size_t w = 0; w + kWindow <= s.size(); w += kWindow) {
    const bool now = std::any_of(s.begin() + w, s.begin() + w + kWindow,
                                 [threshold](std::int16_t v) { return std::abs(v) > threshold; });
    if (now && !loud) begin = w;
    if (!now && loud) {
      int crossings = 0;
      for (std::size_t i = begin + 1; i < w; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
      // A tone crosses zero twice per cycle, so 88 crossings in 0.1 s are 44 cycles, or 440 Hz.
      pitches.push_back(crossings / 2.0 / (double(w - begin) / kSampleRate));
    }
    loud = now;
  }
  return pitches;
}

TEST(Synth, TurnPromptsAreToldApartByTheirTonePattern) {
  const auto left = burst_pitches(rendered("prompt_left"));
  const auto right = burst_pitches(rendered("prompt_right"));
  const auto forward = burst_pitches(rendered("prompt_forward"));
  // The counts are asserted, not just expected, because the comparisons below index into these
  // vectors.
  ASSERT_EQ(left.size(), 2u);
  ASSERT_EQ(right.size(), 2u);
  ASSERT_EQ(forward.size(), 3u);
  EXPECT_GT(left[0], left[1] * 1.2) << "left falls";
  EXPECT_LT(right[0] * 1.2, right[1]) << "right rises";
  EXPECT_NEAR(forward[0], forward[2], forward[0] * 0.03) << "forward stays level";
}

TEST(Synth, EnginePitchRisesWithSpeedWithinItsRange) {
  // Speeds outside 0 to 1 give the pitch of the nearer end.
  EXPECT_EQ(engine_pitch(0.0f), 1.0f);
  EXPECT_EQ(engine_pitch(-1.0f), 1.0f);
  EXPECT_LT(engine_pitch(0.3f), engine_pitch(0.6f));
  EXPECT_LT(engine_pitch(0.6f), engine_pitch(1.0f));
  EXPECT_EQ(engine_pitch(5.0f), engine_pitch(1.0f));
}

}  // namespace
}  // namespace engine::synth
