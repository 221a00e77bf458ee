/*
 * Tests the sound settings, the second music slider and the sound zones against an audio backend
 * that records voices and master volume. The settings tests move sliders, run frames and read back
 * the volumes. The zone tests call the trigger handlers directly with a tagged collider and look
 * at the voices, the animator, the chase camera height or the enabled cameras. The backend writes
 * into members of the fixture, which ties its lifetime to the fixture's.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "../../engine/audio/recording_backend.h"
#include "../level/level_fixture.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/slider.h"
#include "game/audio/bg_sound.h"
#include "game/audio/sound_collider.h"
#include "game/audio/sound_manager.h"
#include "game/camera/Camera_Manager.h"
#include "vehicle/car_camera.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::Slider;
using Voices = std::map<int, engine::RecordingBackend::Voice>;

class SoundTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    sound_manager::instance.reset();
    // Installed before a test creates its first source, so that each voice started later is
    // recorded.
    engine::AudioSystem::get().set_backend(
        std::make_unique<engine::RecordingBackend>(&voices, &master));
  }
  // The backend points into this fixture, so the game goes before it does.
  void TearDown() override {
    engine::Engine::reset();
    sound_manager::instance.reset();
    // The master volume is set through a static call and some tests leave it at 0, so it goes back
    // to full here.
    engine::AudioListener::set_master_volume(1.0f);
    LevelTest::TearDown();
  }

  AudioSource& source(const char* name, const char* clip, bool loop) {
    // Inactive while the clip and loop flag are set, so the source has both when it wakes.
    GameObject& o = inactive(name);
    AudioSource& s = o.add_component<AudioSource>();
    s.clip = AudioClip::get(clip);
    s.loop = loop;
    o.set_active(true);
    return s;
  }
  Slider& slider(const char* name, float value) {
    Slider& s = scene().create_object(name).add_component<Slider>();
    s.set_value(value);
    return s;
  }
  // The settings of a screen: a sound slider, a music slider and the music they set.
  sound_manager& settings(Slider& sound, Slider& music, AudioSource& bg) {
    GameObject& o = inactive("Settings");
    sound_manager& m = o.add_component<sound_manager>();
    // Sliders and music are wired before the object is activated, so the settings never run
    // without them.
    m.sound_slider.reset(sound.game_object());
    m.music_slider.reset(music.game_object());
    m.bg_sound.reset(bg.game_object());
    o.set_active(true);
    return m;
  }
  // The voice the backend last started for a source of this clip.
  const engine::RecordingBackend::Voice* voice_of(const std::string& clip) const {
    const engine::RecordingBackend::Voice* found = nullptr;
    for (const auto& [id, v] : voices)
      if (v.clip == clip) found = &v;
    return found;
  }

  Voices voices;
  // Starts at a value no test expects, so a volume that was never sent cannot pass for 0.
  float master = -1.0f;
};

TEST_F(SoundTest, SlidersSetTheMasterVolumeAndTheMusicVolumeOfTheBackend) {
  AudioSource& music = source("Music", "music_drive", true);
  source("Engine", "engine_loop", true);
  Slider& sound = slider("SoundSlider", 0.6f);
  Slider& music_slider = slider("MusicSlider", 0.3f);
  sound_manager& m = settings(sound, music_slider, music);
  frames(2);
  EXPECT_FLOAT_EQ(master, 0.6f);
  EXPECT_FLOAT_EQ(m.s_value, 0.6f);
  EXPECT_FLOAT_EQ(voice_of("music_drive")->volume, 0.3f);
  // The sound slider works through the master volume alone: the engine's own voice stays at 1
  // while the master is at 0.6.
  EXPECT_FLOAT_EQ(voice_of("engine_loop")->volume, 1.0f);

  // The music slider alone changes only the music.
  music_slider.set_value(0.8f);
  frames(2);
  EXPECT_FLOAT_EQ(voice_of("music_drive")->volume, 0.8f);
  EXPECT_FLOAT_EQ(voice_of("engine_loop")->volume, 1.0f);
  EXPECT_FLOAT_EQ(master, 0.6f);

  // The sound slider at 0 silences everything, music included.
  sound.set_value(0.0f);
  frames(1);
  EXPECT_EQ(master, 0.0f);
}

TEST_F(SoundTest, AMasterVolumeSetElsewhereHoldsOneFrameWhileTheSettingsAreActive) {
  AudioSource& music = source("Music", "music_drive", true);
  Slider& sound = slider("SoundSlider", 0.7f);
  sound_manager& m = settings(sound, slider("MusicSlider", 0.5f), music);
  frames(1);
  engine::AudioListener::set_master_volume(0.0f);  // what the pause does
  EXPECT_EQ(master, 0.0f);
  // The settings write the slider's value again during the frame, which undoes the 0 set above.
  frames(1);
  EXPECT_FLOAT_EQ(master, 0.7f);
  // With the settings hidden the pause's volume stays.
  m.game_object()->set_active(false);
  engine::AudioListener::set_master_volume(0.0f);
  frames(3);
  EXPECT_EQ(master, 0.0f);
}

TEST_F(SoundTest, SecondMusicSliderMirrorsTheMusicValueWhileTheSettingsExist) {
  AudioSource& music = source("Music", "music_drive", true);
  Slider& music_slider = slider("MusicSlider", 0.25f);
  sound_manager& m = settings(slider("SoundSlider", 1.0f), music_slider, music);
  Slider& mirror = slider("MenuMusicSlider", 1.0f);
  mirror.game_object()->add_component<bg_sound>();
  frames(2);
  EXPECT_FLOAT_EQ(mirror.value(), 0.25f);
  // With the settings' object gone the mirror is no longer overwritten, so the 0.9 set below has
  // to last.
  engine::destroy(m.game_object());
  frames(1);
  ASSERT_NE(sound_manager::instance, nullptr);  // still registered, its object gone
  mirror.set_value(0.9f);
  frames(2);
  EXPECT_FLOAT_EQ(mirror.value(), 0.9f);
}

// A sound zone and the bus (or a car) that drives into it.
class SoundZoneTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // The zone stays inactive until arm() so that each test can set its flags first.
    GameObject& o = inactive("SoundZone");
    o.add_component<engine::BoxCollider>().is_trigger = true;
    AudioSource& speaker = o.add_component<AudioSource>();
    // Otherwise waking the zone could start the speaker and be mistaken for a prompt.
    speaker.play_on_awake = false;
    zone = &o.add_component<sound_collider>();
    // The order is a rule: forward, left, right. The flags select clips by their place in this
    // list.
    zone->sounds = {AudioClip::get("prompt_forward"), AudioClip::get("prompt_left"),
                    AudioClip::get("prompt_right")};
    zone_object = &o;
  }
  // The tag decides how the zone treats the collider: Player stands for the bus, car1 for traffic.
  // Each call makes a new object.
  engine::Collider& driver(const char* tag) {
    GameObject& o = scene().create_object(tag);
    o.tag = tag;
    return o.add_component<engine::BoxCollider>();
  }
  void arm() { zone_object->set_active(true); }
  int prompts() const { return zone->audio_->play_count(); }

  GameObject* zone_object = nullptr;
  sound_collider* zone = nullptr;
};

TEST_F(SoundZoneTest, EachPromptFlagPlaysItsClip) {
  // Rows with two flags fix which prompt wins: forward over left, and right over left.
  const struct {
    bool left, right, forward;
    const char* heard;
  } cases[] = {{true, false, false, "prompt_left"},
               {false, true, false, "prompt_right"},
               {false, false, true, "prompt_forward"},
               {true, false, true, "prompt_forward"},  // the forward prompt replaces the left one
               {true, true, false, "prompt_right"}};
  for (const auto& c : cases) {
    // Drops the voices of the row before, so that the lookup and the count below see only this
    // row's.
    voices.clear();
    zone->left_ = c.left;
    zone->right_ = c.right;
    zone->forward = c.forward;
    zone_object->set_active(false);
    arm();
    zone->on_trigger_enter(driver("Player"));
    // Exactly one voice may be playing: when two flags are set, the replaced prompt must not sound
    // under the winning one.
    int playing = 0;
    for (const auto& [id, v] : voices) playing += v.playing;
    EXPECT_EQ(playing, 1) << c.heard;
    ASSERT_NE(voice_of(c.heard), nullptr) << c.heard;
    EXPECT_TRUE(voice_of(c.heard)->playing) << c.heard;
  }
}

TEST_F(SoundZoneTest, AnimationRunsWhileTheBusIsInsideAndTheChaseCameraStepsByFive) {
  GameObject& cam = scene().create_object("DriveCamera");
  auto& chase = cam.add_component<vehicle::CarCamera>();
  chase.height = 4.0f;
  Game_Manager& gm = add_controller();
  gm.drive_cam.reset(&cam);
  GameObject& barrier = scene().create_object("Barrier");
  auto& anim = barrier.add_component<engine::Animator>();
  // Off at the start, so that the entry has to be what turns it on.
  anim.set_enabled(false);
  zone->anim_trigger = true;
  zone->animation_object.reset(&barrier);
  zone->cam_height_set = true;
  arm();
  engine::Collider& bus = driver("Player");
  zone->on_trigger_enter(bus);
  EXPECT_TRUE(anim.enabled());
  zone->on_trigger_exit(bus);
  EXPECT_FALSE(anim.enabled());
  zone->on_trigger_enter(bus);
  // 4 + 5 + 5: leaving the zone stops the animation but does not lower the camera.
  EXPECT_FLOAT_EQ(chase.height, 14.0f);  // two entries raise it twice
  zone->cam_height_set = false;
  zone->cam_hight_reset = true;
  zone->on_trigger_enter(bus);
  // One lowering takes off one step, 14 - 5, and not the whole raise.
  EXPECT_FLOAT_EQ(chase.height, 9.0f);
}

TEST_F(SoundZoneTest, TrafficCarTriggersNothing) {
  GameObject& cam = scene().create_object("DriveCamera");
  auto& chase = cam.add_component<vehicle::CarCamera>();
  chase.height = 4.0f;
  add_controller().drive_cam.reset(&cam);
  GameObject& barrier = scene().create_object("Barrier");
  auto& anim = barrier.add_component<engine::Animator>();
  anim.set_enabled(false);
  // Every prompt, the animation and the camera raise are switched on, so only the collider's tag
  // can hold them back.
  zone->left_ = zone->right_ = zone->forward = true;
  zone->anim_trigger = zone->cam_height_set = true;
  zone->animation_object.reset(&barrier);
  arm();
  engine::Collider& car = driver("car1");
  zone->on_trigger_enter(car);
  EXPECT_EQ(prompts(), 0);
  EXPECT_TRUE(voices.empty());
  EXPECT_FALSE(anim.enabled());
  EXPECT_FLOAT_EQ(chase.height, 4.0f);
  // Turned on by hand, because an exit that wrongly stopped the animation would not show on an
  // animator that is already off.
  anim.set_enabled(true);
  zone->on_trigger_exit(car);
  EXPECT_TRUE(anim.enabled());
}

TEST_F(SoundZoneTest, CameraFlagsSwitchToCameraOneOrBackToCameraZero) {
  GameObject& bus = scene().create_object("bus1");
  std::vector<engine::Camera*> cameras;
  for (const char* name : {"DriveCam", "Cabin", "Rig"})
    cameras.push_back(&scene().create_object(name, &bus).add_component<engine::Camera>());
  auto& switcher = bus.add_component<Camera_Manager>();
  switcher.player_Cameras = {cameras[0], cameras[1], cameras[2]};
  // The list in each row gives the state of cameras 0, 1 and 2 after the bus has entered.
  const struct {
    bool to_one, to_zero;
    std::vector<bool> enabled;
  } cases[] = {{true, false, {false, true, false}},
               {false, true, {true, false, false}},
               {true, true, {true, false, false}},  // ends on camera 0
               {false, false, {true, true, true}}};
  arm();
  engine::Collider& bus_collider = driver("Player");
  engine::Collider& car = driver("car1");
  for (const auto& c : cases) {
    // All three on is a state no switch leaves behind, so the row without flags proves that the
    // zone did not touch the cameras.
    for (engine::Camera* cam : cameras) cam->set_enabled(true);
    zone->camera_switch = c.to_one;
    zone->reset_cam = c.to_zero;
    zone->on_trigger_enter(car);
    zone->on_trigger_enter(bus_collider);
    std::vector<bool> enabled;
    for (engine::Camera* cam : cameras) enabled.push_back(cam->enabled());
    EXPECT_EQ(enabled, c.enabled) << c.to_one << c.to_zero;
  }
  // The static handle would otherwise carry this bus's manager into later tests.
  Camera_Manager::instance.reset();
}

}  // namespace
