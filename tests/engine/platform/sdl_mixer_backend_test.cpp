/*
 * Exercises audio playback on SDL's dummy driver, from single voices up to a scene's sound source,
 * by comparing what the backend reports with what SDL_mixer itself says about its channels. The
 * backend hands out voice numbers, and each live voice maps to a mixer channel that later voices
 * may reuse. The mixer is one per process: while the fixture holds it open no second one can open,
 * so tests of opening and fallback are plain tests without the fixture. The resampler tests at the
 * end work on bare sample arrays and need no mixer.
 */
#include "engine/platform/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/synth.h"
#include "engine/scene/content.h"

namespace engine {
namespace {

// Long enough that none ends on its own while a test looks at it.
std::vector<std::int16_t> tone(double seconds) {
  std::vector<std::int16_t> s(std::size_t(seconds * synth::kSampleRate));
  // A sawtooth that repeats every 100 samples and climbs from -5000 to 4900, well inside the
  // 16-bit range.
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = std::int16_t((i % 100) * 100 - 5000);
  return s;
}

// The samples are set in memory, so these clips need no file. Clips made here with the same length
// differ only in name.
AudioClip clip_of(std::string name, double seconds = 10) {
  AudioClip clip(std::move(name));
  clip.set_samples(tone(seconds), synth::kSampleRate);
  return clip;
}

class SdlMixerBackendTest : public testing::Test {
 protected:
  void SetUp() override {
    backend = SdlMixerBackend::open("dummy", 8);
    ASSERT_NE(backend, nullptr);
  }
  // A volume of -1 makes Mix_Volume report the channel's volume without changing it.
  int volume_of(int voice) { return Mix_Volume(backend->channel(voice), -1); }

  std::unique_ptr<SdlMixerBackend> backend;
  AudioClip beep = clip_of("beep");
  AudioClip hum = clip_of("hum");
  // The tunes have the same samples as the effects, so the backend can tell them for music only by
  // their names.
  AudioClip tune = clip_of("music_a");
  AudioClip other_tune = clip_of("music_b");
};

TEST_F(SdlMixerBackendTest, OpensOnTheDummyDriverAndPlaysAndStopsAVoice) {
  EXPECT_EQ(backend->driver(), "dummy");
  const int voice = backend->play(beep, 1.0f, false);
  ASSERT_GE(voice, 0);
  EXPECT_TRUE(backend->is_playing(voice));
  const int ch = backend->channel(voice);
  ASSERT_GE(ch, 0);
  EXPECT_TRUE(Mix_Playing(ch));
  EXPECT_NEAR(beep.length(), 10.0f, 1e-3f);  // known once the mixer has the chunk

  backend->stop(voice);
  EXPECT_FALSE(backend->is_playing(voice));
  EXPECT_FALSE(Mix_Playing(ch));
  // The channel goes to the next sound; the old voice stays ended.
  const int next = backend->play(hum, 1.0f, true);
  EXPECT_EQ(backend->channel(next), ch);
  EXPECT_NE(next, voice);
  EXPECT_FALSE(backend->is_playing(voice));
  // Stopping the ended voice again must not reach the new sound that now has its old channel,
  // which is why voice numbers are not channel numbers.
  backend->stop(voice);
  EXPECT_TRUE(backend->is_playing(next));
}

// Full volume is 128 in SDL_mixer, so 0.5 x 0.5 x 128 = 32. A source volume of 2 is held at 128.
TEST_F(SdlMixerBackendTest, SourceAndMasterVolumesMultiplyIntoTheChannelVolume) {
  struct Case {
    float volume, master;
    int mix;
  };
  for (const Case c :
       {Case{1, 1, 128}, Case{0.5f, 1, 64}, Case{0.5f, 0.5f, 32}, Case{1, 0, 0}, Case{2, 1, 128}}) {
    backend->set_master_volume(c.master);
    const int voice = backend->play(beep, c.volume, false);
    EXPECT_EQ(volume_of(voice), c.mix) << c.volume << " x " << c.master;
    backend->stop(voice);
  }
  backend->set_master_volume(1);
  const int voice = backend->play(beep, 1, false);
  backend->set_volume(voice, 0.25f);
  EXPECT_EQ(volume_of(voice), 32);
  backend->set_master_volume(0.5f);  // reaches sounds already playing
  // The voice keeps its own 0.25 and the new master is applied on top: 0.25 x 0.5 x 128 = 16.
  EXPECT_EQ(volume_of(voice), 16);
}

TEST_F(SdlMixerBackendTest, MusicKeepsItsOwnChannelOneTuneAtATime) {
  const int first = backend->play(tune, 1, true);
  EXPECT_EQ(backend->channel(first), 0);
  // Ten one-shots are more than the eight channels asked for at opening, so some must replace
  // others, yet none may take channel 0 from the music.
  for (int i = 0; i < 10; ++i) EXPECT_NE(backend->channel(backend->play(beep, 1, false)), 0);
  EXPECT_TRUE(backend->is_playing(first));
  const int second = backend->play(other_tune, 1, true);
  EXPECT_EQ(backend->channel(second), 0);
  EXPECT_FALSE(backend->is_playing(first));
}

TEST_F(SdlMixerBackendTest, WhenEveryChannelIsBusyTheOldestOneShotGivesWayButNoLoop) {
  // One channel is set aside for music. With 8 channels, 7 are left for effects: the loop and six
  // one-shots fill them, and the late sound has to replace something.
  const int effect_channels = backend->channel_count() - 1;
  const int loop = backend->play(hum, 1, true);
  std::vector<int> shots;
  for (int i = 1; i < effect_channels; ++i) shots.push_back(backend->play(beep, 1, false));
  const int late = backend->play(beep, 1, false);
  ASSERT_GE(late, 0);
  EXPECT_TRUE(backend->is_playing(loop));
  // The loop is older than the one-shots but is passed over; the first one-shot is the one that
  // ends.
  EXPECT_FALSE(backend->is_playing(shots[0]));
  EXPECT_TRUE(backend->is_playing(shots[1]));

  for (int v : shots) backend->stop(v);
  backend->stop(late);
  // The first loop still plays, so one loop fewer than the effect channels fills them all. With
  // nothing but loops to replace, play() returns -1.
  for (int i = 1; i < effect_channels; ++i) ASSERT_GE(backend->play(hum, 1, true), 0);
  EXPECT_EQ(backend->play(beep, 1, false), -1);
}

TEST_F(SdlMixerBackendTest, PitchFollowsTheVoiceUntilItEnds) {
  const int voice = backend->play(hum, 1, true);
  EXPECT_EQ(backend->pitch(voice), 1.0f);
  backend->set_pitch(voice, 1.5f);
  EXPECT_EQ(backend->pitch(voice), 1.5f);
  backend->set_pitch(voice, 0.8f);
  EXPECT_EQ(backend->pitch(voice), 0.8f);
  backend->stop(voice);
  // If this reached the channel instead of the voice, the next sound could start at double pitch.
  backend->set_pitch(voice, 2.0f);  // an ended voice is left alone
  const int next = backend->play(hum, 1, true);
  EXPECT_EQ(backend->pitch(next), 1.0f) << "a new sound starts at its own pitch";
}

TEST_F(SdlMixerBackendTest, AClipFileIsReadFromTheContentFolderAndAMissingOneIsSkipped) {
  const auto dir = std::filesystem::path(testing::TempDir()) / "busway_audio_content";
  std::filesystem::create_directories(dir / "sounds");
  const auto wav = synth::wav_file(tone(0.5), synth::kSampleRate);
  // The stream is a temporary, so the file is written out and closed by the end of this statement,
  // before play() reads it.
  std::ofstream(dir / "sounds/half.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
  const std::filesystem::path before = content_dir();
  set_content_dir(dir);
  AudioClip file("sounds/half.wav");
  AudioClip missing("sounds/none.wav");
  const int voice = backend->play(file, 1, false);
  const int none = backend->play(missing, 1, false);
  // Both play() calls come before this, as the clip paths are looked up under the content folder
  // in force when they are played.
  set_content_dir(before);
  EXPECT_GE(voice, 0);
  // The length is known here because playing the clip loaded it; the missing file leaves its clip
  // at length 0.
  EXPECT_NEAR(file.length(), 0.5f, 1e-3f);
  EXPECT_EQ(none, -1);
  EXPECT_EQ(missing.length(), 0.0f);
}

TEST_F(SdlMixerBackendTest, ASecondMixerCannotOpenWhileOneIsOpen) {
  EXPECT_EQ(SdlMixerBackend::open("dummy", 8), nullptr);
  // The opener does not pass on the failure: it returns the silent backend, so callers always have
  // something to play on.
  EXPECT_TRUE(dynamic_cast<NullAudioBackend*>(open_audio_backend({.driver = "dummy"}).get()));
  EXPECT_GE(backend->play(beep, 1, false), 0) << "the open one keeps working";
}

TEST(OpenAudioBackend, AnUnknownDriverFallsBackToTheDummyDriver) {
  auto backend = open_audio_backend({.driver = "no_such_driver"});
  auto* sdl = dynamic_cast<SdlMixerBackend*>(backend.get());
  ASSERT_NE(sdl, nullptr);
  EXPECT_EQ(sdl->driver(), "dummy");
}

TEST(OpenAudioBackend, WithNoDriverAtAllItPlaysSilentlyOnTheNullBackend) {
  std::unique_ptr<AudioBackend> backend;
  ASSERT_NO_THROW(
      backend = open_audio_backend({.driver = "no_such_driver", .fallback_driver = "nor_this"}));
  EXPECT_NE(dynamic_cast<NullAudioBackend*>(backend.get()), nullptr);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL audio is shut again";
  // A fresh open after the failures works.
  EXPECT_NE(SdlMixerBackend::open("dummy", 8), nullptr);
}

int playing_channel() {
  // Mix_AllocateChannels(-1) returns the number of channels without changing it. The result is the
  // lowest channel playing, or -1 when all are silent.
  for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
    if (Mix_Playing(ch)) return ch;
  return -1;
}

TEST(SdlMixerBackendInGame, ASceneSourcePlaysTheSynthesisedEngineThroughTheMixer) {
  synth::register_clips();
  Engine::reset();
  // Set before the backend is attached, and still expected to count: the channel volume below is
  // 0.5 x 128 = 64.
  AudioListener::set_master_volume(0.5f);
  AudioSystem::get().set_backend(open_audio_backend({.driver = "dummy"}));
  GameObject& bus = Engine::get().scene().create_object("bus");
  AudioSource& engine_sound = bus.add_component<AudioSource>();
  engine_sound.clip = AudioClip::get("engine_loop");
  engine_sound.loop = true;
  engine_sound.play();
  Engine::get().frames(3);
  EXPECT_TRUE(engine_sound.is_playing());
  const int ch = playing_channel();
  ASSERT_GE(ch, 0);
  EXPECT_EQ(Mix_Volume(ch, -1), 64);
  engine_sound.stop();
  // Channel -1 asks for the number of channels playing. No frame runs after stop(), so the stop
  // has to reach the mixer at once.
  EXPECT_EQ(Mix_Playing(-1), 0);
  // The master volume is static and so is put back to full for later tests.
  AudioListener::set_master_volume(1.0f);
  Engine::reset();  // closes the mixer with the old audio system
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(PitchResampler, ReadsTheFramesAtItsRate) {
  // Left channel 0, 100, 200, 300; right the same negated.
  const std::int16_t frames[] = {0, 0, 100, -100, 200, -200, 300, -300};
  struct Case {
    float pitch;
    bool loop;
    std::vector<std::int16_t> left;
  };
  // Each output frame moves the read position on by the pitch, and a position between frames is
  // interpolated. At 0.5 the eighth frame reads position 3.5, halfway from 300 to the looped 0,
  // which is 150. At 1.5 the one-shot reads positions 0, 1.5 and 3, then passes the end and gives
  // zeros.
  const Case cases[] = {
      {1.0f, true, {0, 100, 200, 300, 0, 100}},
      {2.0f, true, {0, 200, 0, 200}},
      {0.5f,
       true,
       {0, 50, 100, 150, 200, 250, 300, 150, 0}},  // the last frame leads into the first
      {1.5f, false, {0, 150, 300, 0, 0}},          // silent once a one-shot is over
  };
  for (const Case& c : cases) {
    PitchResampler r;
    r.start(frames, 4, c.loop, c.pitch);
    // Two samples a frame, left then right. Filling with 7 makes any sample that render() leaves
    // unwritten show up as a mismatch.
    std::vector<std::int16_t> out(c.left.size() * 2, 7);
    r.render(out.data(), c.left.size());
    for (std::size_t i = 0; i < c.left.size(); ++i) {
      EXPECT_EQ(out[2 * i], c.left[i]) << "pitch " << c.pitch << " frame " << i;
      EXPECT_EQ(out[2 * i + 1], -c.left[i]) << "pitch " << c.pitch << " frame " << i;
    }
  }
}

TEST(PitchResampler, APitchChangeTakesEffectFromTheNextFrame) {
  const std::int16_t frames[] = {0, 0, 100, 100, 200, 200, 300, 300};
  PitchResampler r;
  r.start(frames, 4, true, 1.0f);
  std::int16_t out[4];
  r.render(out, 2);  // frames 0 and 1
  r.set_pitch(0.5f);
  // The position is kept across render() calls: two frames at pitch 1 leave it at 2, and the new
  // pitch sets only the steps from there. The left samples are at out[0] and out[2].
  r.render(out, 2);  // frames 2 and 2.5
  EXPECT_EQ(out[0], 200);
  EXPECT_EQ(out[2], 250);
  r.set_pitch(-1.0f);  // never runs backwards
  EXPECT_EQ(r.pitch(), 0.0f);
}

}  // namespace
}  // namespace engine
