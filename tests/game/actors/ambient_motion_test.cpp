/*
 * Steps small motion and visibility components through an engine by hand and reads back
 * transforms, image colours, texture offsets and active flags. A test builds its objects in the
 * current scene, adds the component, then advances time with frame(seconds) or frames(count),
 * which runs at 60 frames a second. Components that act on activation sit on an object created
 * inactive, so their fields are filled in before set_active(true) sets them going. Expected values
 * come from elapsed time, or from the number of frames where the motion ignores the clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actors/Animationtexture.h"
#include "game/actors/AnimatorPose.h"
#include "game/actors/DestroyCustom.h"
#include "game/actors/Fade.h"
#include "game/actors/Ondisabb.h"
#include "game/actors/Onsuccess.h"
#include "game/actors/Popupsown.h"
#include "game/actors/Rotate.h"
#include "game/actors/RotationHelper.h"
#include "game/actors/ScrollTexture.h"
#include "game/actors/Spinner.h"
#include "game/actors/Turnoff.h"
#include "game/actors/WheelRotation.h"
#include "game/actors/csRotate.h"
#include "game/actors/wheel_rotation_jugar.h"

namespace {

using engine::Engine;
using engine::GameObject;

constexpr double kFrame = 1.0 / 60.0;

// The angle of a rotation about an axis, in degrees, for turns below 180.
float degrees_between(glm::quat a, glm::quat b) {
  // The absolute value is needed because q and -q are the same rotation, and min keeps rounding
  // from handing acos a value above 1, which would give NaN. For a 90 degree turn the dot product
  // is 0.707, acos gives 45 degrees and doubling restores 90.
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class AmbientMotion : public ::testing::Test {
 protected:
  void SetUp() override { Engine::reset(); }
  // Asks for the scene on each call, so the object lands in whichever scene is current; the
  // DestroyCustom test relies on this after replacing it.
  GameObject& object(const std::string& name, bool active = true) {
    GameObject& o = Engine::get().scene().create_object(name);
    o.set_active(active);
    return o;
  }
};

TEST_F(AmbientMotion, FadeIsNearlyOpaqueAt59SecondsOpaqueAt6AndGoneRightAfter) {
  // Raises the cap on a single frame's delta so that the 5.9 second step below counts in full.
  engine::Time::set_maximum_delta_time(10.0f);
  GameObject& o = object("Fade", false);
  auto& image = o.add_component<engine::Image>();
  o.add_component<Fade>();
  Engine::get().frame(0.25);  // the fade starts later than the game
  o.set_active(true);
  EXPECT_EQ(image.colour.a, 0.0f);
  // Alpha is the elapsed share of six seconds: 5.9 / 6 = 0.983, within the tolerance around 0.98.
  Engine::get().frame(5.9);
  EXPECT_NEAR(image.colour.a, 0.98f, 0.005f);
  Engine::get().frame(0.1);  // 6.0 s after the activation, exactly
  EXPECT_EQ(image.colour.a, 1.0f);
  // Full opacity does not end the fade by itself: the flag still stands on the frame that lands on
  // 6.0 and drops on the next one, which also clears the alpha.
  EXPECT_TRUE(o.get_component<Fade>()->lerpNow);
  Engine::get().frame(0.25);
  EXPECT_EQ(image.colour.a, 0.0f);
  EXPECT_FALSE(o.get_component<Fade>()->lerpNow);
  // Each activation fades in again; deactivating clears the image at once.
  o.set_active(false);
  o.set_active(true);
  Engine::get().frame(3.0);
  // Three of six seconds give one half, so the timer began again at this activation.
  EXPECT_NEAR(image.colour.a, 0.5f, 1e-4f);
  o.set_active(false);
  EXPECT_EQ(image.colour.a, 0.0f);
}

TEST_F(AmbientMotion, WheelKeepsTheAngleOfItsFirstFrameWhateverTheFrameRateOrTimeScale) {
  GameObject& o = object("Wheel");
  o.add_component<WheelRotation>();
  Engine::get().frame(0.02);  // started in a 20 ms frame: 10 degrees a frame from now on
  glm::quat before = o.transform().local_rotation();
  // A turn scaled by this frame's own 16.7 ms would be 8.3 degrees; 10 shows that the step fixed
  // in the 20 ms frame is still used.
  Engine::get().frame(kFrame);
  EXPECT_NEAR(degrees_between(before, o.transform().local_rotation()), 10.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(o.transform().right(), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);  // about its own x
  engine::Time::set_time_scale(0.01f);
  before = o.transform().local_rotation();
  // At this scale the 50 ms frame holds only 0.5 ms of game time, yet the wheel turns its full
  // step.
  Engine::get().frame(0.05);
  EXPECT_NEAR(degrees_between(before, o.transform().local_rotation()), 10.0f, 1e-3f);
  // A scale this near zero counts as a standstill, so the rotation must stay exactly equal over
  // five frames.
  engine::Time::set_time_scale(0.000001f);
  before = o.transform().local_rotation();
  Engine::get().frames(5);
  EXPECT_EQ(o.transform().local_rotation(), before);
}

TEST_F(AmbientMotion, SecondWheelModelCopiesTheSpinningWheel) {
  GameObject& wheel = object("Wheel");
  wheel.add_component<WheelRotation>();
  GameObject& copy = object("Copy");
  copy.add_component<wheel_rotation_jugar>().wheel_ = &wheel;
  Engine::get().frames(5);
  // Exact equality also pins the order within a frame: a copy taken before the wheel turns would
  // lag one step behind.
  EXPECT_EQ(copy.transform().local_rotation(), wheel.transform().local_rotation());
}

TEST_F(AmbientMotion, RotateTurns100DegreesASecondAboutTheVerticalKeepingTilt) {
  GameObject& o = object("Sign");
  o.transform().set_euler_angles({10.0f, 0.0f, 0.0f});
  o.add_component<Rotate>();
  Engine::get().frames(30);
  const glm::vec3 e = o.transform().euler_angles();
  // Thirty frames are half a second, hence 50 degrees. A turn about the object's own tilted axis
  // would not leave x at 10.
  EXPECT_NEAR(e.y, 50.0f, 0.01f);
  EXPECT_NEAR(e.x, 10.0f, 0.01f);
}

TEST_F(AmbientMotion, CsRotateTurnsByItsAmountsEveryFrameUnscaled) {
  GameObject& o = object("Fan");
  o.add_component<csRotate>().YRotateSpeed = 3.0f;
  engine::Time::set_time_scale(0.01f);
  Engine::get().frames(10);
  // Ten frames of 3 degrees make 30; if the slowed clock counted, the fan would hardly have moved.
  EXPECT_NEAR(o.transform().local_euler_angles().y, 30.0f, 1e-3f);
}

TEST_F(AmbientMotion, RotationHelperTurnsEndlesslyFromItsStartingRotation) {
  GameObject& o = object("Gear", false);
  auto& helper = o.add_component<RotationHelper>();
  helper.duration = 2.0f;
  helper.rotation = 360;
  o.set_active(true);
  Engine::get().frames(30);  // a quarter of the first turn
  // 360 degrees in 2 seconds is 180 a second, so the first half second gives 90.
  EXPECT_NEAR(degrees_between(glm::quat(1, 0, 0, 0), o.transform().local_rotation()), 90.0f, 0.1f);
  Engine::get().frames(120 * 3);  // three more turns later, the same quarter
  EXPECT_NEAR(degrees_between(glm::quat(1, 0, 0, 0), o.transform().local_rotation()), 90.0f, 0.2f);
  // The right axis has not moved, so the turning is about x.
  EXPECT_NEAR(glm::dot(o.transform().right(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
}

// A drawbridge plank standing up on its hinge, lowered by its own state machine.
TEST_F(AmbientMotion, AnimatorPoseSwingsToItsPoseInItsStateAndBackOutOfIt) {
  GameObject& bridge = object("Drawbridge");
  auto& machine = bridge.add_component<engine::Animator>();
  machine.states = {"up", "down"};
  // One flag drives both directions: true leads from "up" to "down", false leads back.
  machine.transitions = {{"up", "down", "lowered", true}, {"down", "up", "lowered", false}};
  GameObject& plank = object("Plank");
  // The plank has no state machine of its own; its pose follows the one on this parent.
  plank.transform().set_parent(&bridge.transform());
  plank.transform().set_local_position({0.0f, 2.0f, 0.0f});
  plank.transform().set_local_euler_angles({-80.0f, 0.0f, 0.0f});
  auto& pose = plank.add_component<AnimatorPose>();
  // Only the target position is set. The target rotation stays at its default, which the checks
  // below expect to be no rotation, and the plank's present local pose is what it returns to.
  pose.state = "down";
  pose.position = {0.0f, 0.0f, 1.0f};
  pose.seconds = 2.0f;
  Engine::get().frames(60);  // still up while the machine stays "up"
  EXPECT_EQ(pose.progress(), 0.0f);
  EXPECT_NEAR(degrees_between(plank.transform().local_rotation(), glm::quat(1, 0, 0, 0)), 80.0f,
              1e-2f);

  machine.set_bool("lowered", true);
  Engine::get().frames(61);  // halfway down after a second, eased so at the middle
  // About one of the two seconds has passed. Easing leaves the midpoint at one half, so y is
  // halfway between 2 and 0.
  EXPECT_NEAR(pose.progress(), 0.5f, 0.02f);
  EXPECT_NEAR(plank.transform().local_position().y, 1.0f, 0.05f);
  // 61 + 90 = 151 frames, past the 120 the swing takes, so progress has to stop at exactly 1.
  Engine::get().frames(90);  // down, and it stays there
  EXPECT_EQ(pose.progress(), 1.0f);
  EXPECT_NEAR(degrees_between(plank.transform().local_rotation(), glm::quat(1, 0, 0, 0)), 0.0f,
              1e-2f);
  EXPECT_NEAR(glm::distance(plank.transform().local_position(), glm::vec3(0, 0, 1)), 0.0f, 1e-4f);

  machine.set_bool("lowered", false);  // back up the same way
  Engine::get().frames(150);
  EXPECT_EQ(pose.progress(), 0.0f);
  EXPECT_NEAR(plank.transform().local_position().y, 2.0f, 1e-4f);
}

TEST_F(AmbientMotion, AnimatorPoseWithoutAStateMachineStaysPut) {
  GameObject& o = object("Plank");
  o.transform().set_local_position({1.0f, 2.0f, 3.0f});
  auto& pose = o.add_component<AnimatorPose>();
  // A state is named, but neither the plank nor a parent has an animator to be in it, so progress
  // stays at 0.
  pose.state = "down";
  Engine::get().frames(60);
  EXPECT_EQ(pose.progress(), 0.0f);
  EXPECT_EQ(o.transform().local_position(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(AmbientMotion, SpinnerTurnsTwiceTheDragButNeverOnThePressFrame) {
  GameObject& o = object("Showcase");
  o.add_component<Spinner>();
  // Gives the pointer a known place first, so that the next motion is a plain 50 pixel move.
  engine::Input::feed_mouse_motion({100, 100});
  Engine::get().frame(kFrame);
  // Pressing and moving in the same frame turns nothing.
  engine::Input::feed_mouse_button(0, true);
  engine::Input::feed_mouse_motion({150, 100});
  Engine::get().frame(kFrame);
  EXPECT_EQ(o.transform().local_rotation(), glm::quat(1, 0, 0, 0));
  // A steady drag to the right of 20 pixels (axis 2) a frame turns -4 degrees a frame.
  float x = 150;
  // The axis reads a tenth of the pixels moved, so 20 pixels are 2. The three turns add up to 2 +
  // 4 + 4 = 10 degrees the negative way, which reads as 350 in Euler angles.
  for (int i = 0; i < 3; ++i) {
    engine::Input::feed_mouse_motion({x += 20, 100});
    Engine::get().frame(kFrame);
  }
  // First held frame: |0 - 2| = 2; then |-2 - 2| = 4 twice.
  EXPECT_NEAR(o.transform().local_euler_angles().y, 360.0f - 10.0f, 1e-3f);
  // Released: no turn however the pointer moves.
  engine::Input::feed_mouse_button(0, false);
  // The release gets a frame of its own before the rotation is sampled, so only later movement is
  // judged.
  Engine::get().frame(kFrame);
  const glm::quat held = o.transform().local_rotation();
  engine::Input::feed_mouse_motion({x += 50, 100});
  Engine::get().frame(kFrame);
  EXPECT_EQ(o.transform().local_rotation(), held);
}

TEST_F(AmbientMotion, DestroyCustomSurvivesOnlyInTheMenuScene) {
  for (const char* scene_name : {"Menu", "Gameplay"}) {
    Engine::reset();
    // The scene is in place before the object exists, so the component meets the right scene name
    // when it starts.
    Engine::get().replace_scene(std::make_unique<engine::Scene>(scene_name, 1));
    GameObject& o = object("MenuOnly");
    o.add_component<DestroyCustom>();
    Engine::get().frame(kFrame);
    // Looks the object up by name instead of through o, because o may refer to a destroyed object
    // by now.
    const bool survived = Engine::get().scene().find_any("MenuOnly") != nullptr;
    EXPECT_EQ(survived, std::string(scene_name) == "Menu") << scene_name;
  }
}

TEST_F(AmbientMotion, TextureScrollersMoveTheMainTextureOffset) {
  GameObject& belt = object("Belt", false);
  // The material is set while the belt is inactive, so it is there when the scroller starts.
  belt.add_component<engine::MeshRenderer>().set_material(
      std::make_shared<engine::Material>("belt"));
  belt.add_component<Train::ScrollTexture>();
  belt.set_active(true);
  GameObject& water = object("Water");
  auto& renderer = water.add_component<engine::MeshRenderer>();
  renderer.set_material(std::make_shared<engine::Material>("water"));
  water.add_component<Animationtexture>();
  Engine::get().frames(120);
  const auto belt_offset =
      belt.get_component<engine::MeshRenderer>()->material()->texture_offset(engine::kMainTex);
  EXPECT_NEAR(belt_offset.x, 0.1f, 1e-4f);  // 0.05 units a second
  EXPECT_EQ(belt_offset.y, 0.0f);
  // Half a unit a second in the negative direction: 120 frames are 2 seconds, giving -1.0.
  EXPECT_NEAR(renderer.material()->texture_offset(engine::kMainTex).x, -1.0f, 1e-4f);
  // A disabled renderer keeps its texture where it was, though the offset runs on.
  renderer.set_enabled(false);
  Engine::get().frames(60);
  EXPECT_NEAR(renderer.material()->texture_offset(engine::kMainTex).x, -1.0f, 1e-4f);
  renderer.set_enabled(true);
  Engine::get().frames(1);
  // The hidden second added -0.5 and this frame another 0.5 / 60, so the texture jumps to about
  // -1.508 instead of resuming from -1.0.
  EXPECT_NEAR(renderer.material()->texture_offset(engine::kMainTex).x, -1.5f - 0.5f / 60, 1e-4f);
}

TEST_F(AmbientMotion, TurnoffHidesItsObjectThreeSecondsAfterEachActivation) {
  GameObject& o = object("Toast");
  o.add_component<Turnoff>();
  // Three seconds are 180 frames. Checking at 179 and 181 brackets the limit, where rounding could
  // tip the result either way.
  Engine::get().frames(179);
  EXPECT_TRUE(o.active_self());
  Engine::get().frames(2);
  EXPECT_FALSE(o.active_self());
  o.set_active(true);
  // The wait starts over with the activation; time from the first round does not count towards it.
  Engine::get().frames(181);
  EXPECT_FALSE(o.active_self());
}

TEST_F(AmbientMotion, PanelHooksShowHideAndFillOnActivation) {
  // Stored before the panel is activated, since that is when the label is filled from it.
  engine::store().set_int("TotalCash", 0);
  GameObject& panel = object("Panel", false);
  GameObject& extra = object("Extra", false);
  // The popups start visible and the extra object hidden, so each hook has a change to make.
  GameObject& popup_a = object("PopupA");
  GameObject& popup_b = object("PopupB");
  auto& label = object("Total").add_component<engine::Text>();
  label.set_text("?");
  panel.add_component<Ondisabb>().P = &extra;
  panel.add_component<Onsuccess>().T = &label;
  panel.add_component<Popupsown>().popups = {&popup_a, &popup_b};
  panel.add_component<Popupsown>();  // an empty list does nothing
  // The hooks run inside this call: the checks follow without a single frame, so every field must
  // be set by now.
  panel.set_active(true);
  EXPECT_TRUE(extra.active_self());
  EXPECT_EQ(label.text, "0");
  EXPECT_FALSE(popup_a.active_self());
  EXPECT_FALSE(popup_b.active_self());
}

}  // namespace
