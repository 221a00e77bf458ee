/*
 * Plays an AudioSource through a silent backend that logs, per voice, the pitches it receives. The
 * tests compare a voice's full list, so a repeated send fails as surely as a wrong value. The log
 * lives in the fixture and the backend holds only a pointer to it, so the engine must be reset
 * before the fixture goes.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"

namespace engine {
namespace {

// Remembers every pitch the game sent to each voice.
struct PitchRecorder : NullAudioBackend {
  std::map<int, std::vector<float>>* pitches;
  explicit PitchRecorder(std::map<int, std::vector<float>>* p) : pitches(p) {}
  void set_pitch(int voice, float pitch) override { (*pitches)[voice].push_back(pitch); }
};

class AudioSourcePitchTest : public testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    AudioSystem::get().set_backend(std::make_unique<PitchRecorder>(&pitches));
    GameObject& bus = Engine::get().scene().create_object("bus");
    bus.set_active(false);
    source = &bus.add_component<AudioSource>();
    source->clip = AudioClip::get("engine_loop");
    source->loop = true;
    source->play_on_awake = false;
    bus.set_active(true);
  }
  void TearDown() override { Engine::reset(); }

  std::map<int, std::vector<float>> pitches;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourcePitchTest, PitchChangesReachThePlayingVoiceOnceEachAndClamped) {
  source->play();  // voice 0, at the recorded pitch: nothing to send
  Engine::get().frame(1.0 / 60);
  EXPECT_TRUE(pitches.empty());
  // The second 1.5 is no change and sends nothing, 9.0 arrives as 4.0 and 0.0 as 0.1.
  for (float p : {1.5f, 1.5f, 9.0f, 0.0f}) {
    source->pitch = p;
    Engine::get().frame(1.0 / 60);
  }
  EXPECT_EQ(pitches[0], (std::vector<float>{1.5f, 4.0f, 0.1f}));
}

TEST_F(AudioSourcePitchTest, ARestartedSoundGetsThePitchSetBeforeIt) {
  source->pitch = 2.0f;
  source->play();
  source->play();
  // No frame runs here, so play() itself must send the pitch, and to the new voice too.
  EXPECT_EQ(pitches[0], std::vector<float>{2.0f});
  EXPECT_EQ(pitches[1], std::vector<float>{2.0f});
}

}  // namespace
}  // namespace engine
