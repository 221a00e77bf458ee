/*
 * Compares what AudioSource and AudioListener report with what a recording backend was told. The
 * backend writes each voice and the master volume into the fixture, numbering voices from 0 in
 * order of play, so voices[0] is the first sound of a test. Tests change fields on the component
 * and then run frames, because volume changes and the end of a clip are seen as frames pass.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/time/clock.h"
#include "recording_backend.h"

namespace engine {
namespace {

class AudioSourceTest : public testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    AudioSystem::get().set_backend(std::make_unique<RecordingBackend>(&voices, &master));
  }
  // The backend points into this fixture, so the game goes before it does.
  void TearDown() override { Engine::reset(); }
  // Filled before it is activated, as scene data is.
  AudioSource& horn(GameObject& o) {
    // The object's own flag is put back rather than forced on, so a caller that passes an inactive
    // object can still change fields before activation, as the play_on_awake test does.
    const bool active = o.active_self();
    o.set_active(false);
    AudioSource& s = o.add_component<AudioSource>();
    s.clip = AudioClip::get("sounds/horn.wav");
    o.set_active(active);
    return s;
  }
  std::map<int, RecordingBackend::Voice> voices;
  // -1 lies outside the clamped range of 0 to 1, so a volume that was never sent shows up.
  float master = -1;
};

TEST_F(AudioSourceTest, ReactivatingTheObjectRestartsItsSound) {
  GameObject& o = Engine::get().scene().create_object("horn_sound");
  AudioSource& s = horn(o);
  EXPECT_EQ(s.play_count(), 1);  // play on awake
  o.set_active(false);
  EXPECT_FALSE(s.is_playing());
  o.set_active(true);
  EXPECT_TRUE(s.is_playing());
  EXPECT_EQ(s.play_count(), 2);
  // Reactivation opens a second voice instead of resuming the first, which stays stopped.
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_FALSE(voices[0].playing);
  EXPECT_EQ(voices[1].clip, "sounds/horn.wav");
}

TEST_F(AudioSourceTest, WithoutPlayOnAwakeItWaitsForPlay) {
  GameObject& o = Engine::get().scene().create_object("coin");
  o.set_active(false);
  AudioSource& s = horn(o);
  s.play_on_awake = false;
  o.set_active(true);
  EXPECT_FALSE(s.is_playing());
  EXPECT_EQ(s.play_count(), 0);
  s.play();
  EXPECT_TRUE(s.is_playing());
  EXPECT_EQ(s.play_count(), 1);
}

TEST_F(AudioSourceTest, AClipOfKnownLengthEndsInRealTimeWhateverTheTimeScale) {
  AudioClip::get("sounds/ping.wav")->set_length(0.5f);
  GameObject& o = Engine::get().scene().create_object("ping");
  AudioSource& s = o.add_component<AudioSource>();
  s.clip = AudioClip::get("sounds/ping.wav");
  Time::set_time_scale(0.01f);
  s.play();
  // 29 frames of 1/60 s make 0.483 s, just short of the 0.5 s clip, and two more make 0.517 s.
  // Scaled time would have moved only about 0.005 s by then.
  Engine::get().frames(29);
  EXPECT_TRUE(s.is_playing());
  Engine::get().frames(2);
  EXPECT_FALSE(s.is_playing());
  EXPECT_FALSE(voices[0].playing);

  s.loop = true;
  s.play();
  // Two seconds is four times the clip's length, so without the loop flag it would have ended.
  Engine::get().frames(120);
  EXPECT_TRUE(s.is_playing());
}

TEST_F(AudioSourceTest, VolumeChangesReachThePlayingVoiceClamped) {
  GameObject& o = Engine::get().scene().create_object("music");
  AudioSource& s = horn(o);
  s.volume = 0.25f;
  Engine::get().frame(1.0 / 60);
  EXPECT_FLOAT_EQ(voices[0].volume, 0.25f);
  s.volume = 3.0f;
  Engine::get().frame(1.0 / 60);
  EXPECT_FLOAT_EQ(voices[0].volume, 1.0f);
}

TEST_F(AudioSourceTest, MasterVolumeIsClampedAndAppliedToTheBackend) {
  AudioListener::set_master_volume(0.0f);
  EXPECT_EQ(AudioListener::master_volume(), 0.0f);
  EXPECT_EQ(master, 0.0f);
  AudioListener::set_master_volume(1.7f);
  EXPECT_EQ(AudioListener::master_volume(), 1.0f);
  EXPECT_EQ(master, 1.0f);
  AudioListener::set_master_volume(-2.0f);
  EXPECT_EQ(AudioListener::master_volume(), 0.0f);
  // A new backend starts at the current master volume.
  float other = -1;
  std::map<int, RecordingBackend::Voice> v;
  AudioSystem::get().set_backend(std::make_unique<RecordingBackend>(&v, &other));
  // The -2.0 above was clamped to 0, so reading 0 and not -1 shows that set_backend passed the
  // volume on.
  EXPECT_EQ(other, 0.0f);
  AudioListener::set_master_volume(1.0f);
}

}  // namespace
}  // namespace engine
