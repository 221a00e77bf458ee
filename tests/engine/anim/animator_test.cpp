/*
 * Tests two components that change over time: Animator, a state machine steered by named bools,
 * and Animation, a single clip with a length. The tests set values, step the shared engine by
 * whole frames and then read the state or the clip's time. The engine is reset before each test,
 * so none builds on the scene of another.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/frame/engine.h"
#include "engine/scene/scene_loader.h"

namespace engine {
namespace {

class AnimatorTest : public testing::Test {
 protected:
  void SetUp() override { Engine::reset(); }
  Engine& engine() { return Engine::get(); }

  // The first state listed is the one the machine starts in. A transition gives the state it
  // leaves, the state it enters, the bool it watches and the value that bool must have; an empty
  // first name matches any state.
  Animator& door() {
    GameObject& o = engine().scene().create_object("door");
    Animator& a = o.add_component<Animator>();
    a.states = {"closed", "open", "closing"};
    a.transitions = {{"closed", "open", "reverseAnim", false},
                     {"open", "closing", "reverseAnim", true},
                     {"", "closed", "shut", true}};
    return a;
  }
};

TEST_F(AnimatorTest, BoolsDefaultToFalseAndKeepTheLastValue) {
  Animator& a = door();
  EXPECT_FALSE(a.get_bool("isrun"));
  a.set_bool("isrun", true);
  EXPECT_TRUE(a.get_bool("isrun"));
  a.set_bool("isrun", false);
  EXPECT_FALSE(a.get_bool("isrun"));
}

TEST_F(AnimatorTest, FollowsOneTransitionPerFrameFromTheEntryState) {
  Animator& a = door();
  // A bool that was never set reads as false, which would open the door on the first frame, so it
  // is made true beforehand.
  a.set_bool("reverseAnim", true);
  engine().frame(1.0 / 60);
  EXPECT_EQ(a.state(), "closed");  // closed -> open needs reverseAnim false
  a.set_bool("reverseAnim", false);
  engine().frame(1.0 / 60);
  EXPECT_EQ(a.state(), "open");
  a.set_bool("reverseAnim", true);
  engine().frame(1.0 / 60);
  EXPECT_EQ(a.state(), "closing");
  a.set_bool("shut", true);  // an any-state transition
  engine().frame(1.0 / 60);
  EXPECT_EQ(a.state(), "closed");
}

TEST_F(AnimatorTest, DisabledAnimatorIsFrozen) {
  Animator& a = door();
  a.set_bool("reverseAnim", true);
  engine().frames(3);
  a.set_enabled(false);
  a.set_bool("reverseAnim", false);
  const float held = a.state_time();
  // The condition for opening is already met during these frames, so staying closed shows that a
  // disabled animator does not act on it. The bool keeps its value, and the first frame after
  // enabling opens the door.
  engine().frames(10);
  EXPECT_EQ(a.state(), "closed");
  EXPECT_FLOAT_EQ(a.state_time(), held);
  a.set_enabled(true);
  engine().frame(1.0 / 60);
  EXPECT_EQ(a.state(), "open");
}

TEST_F(AnimatorTest, TransitionsLoadFromSceneData) {
  SceneDocument doc;
  doc.file = "door.json";
  doc.root = nlohmann::json::parse(R"({"objects": [{"id": "d", "name": "door", "components": [
      {"type": "Animator", "states": ["a", "b"], "transitions": [{"from": "a", "to": "b", "when": "go"}]}]}]})");
  auto scene = build_scene(doc, 0);
  auto* a = scene->find_any("door")->get_component<Animator>();
  ASSERT_EQ(a->transitions.size(), 1u);
  EXPECT_EQ(a->transitions[0].when, "go");
  EXPECT_TRUE(a->transitions[0].is);

  doc.root["objects"][0]["components"][0]["transitions"][0].erase("to");
  EXPECT_THROW(build_scene(doc, 0), SceneLoadError);
}

TEST(AnimationTest, PlaysWhenEnabledAndStopsAtTheEndUnlessLooping) {
  Engine::reset();
  GameObject& o = Engine::get().scene().create_object("walker");
  Animation& clip = o.add_component<Animation>();
  clip.set_enabled(false);
  clip.clip = "walk";
  clip.loop = false;
  clip.length = 0.5f;
  Engine::get().frames(5);
  EXPECT_FALSE(clip.is_playing());

  clip.set_enabled(true);
  EXPECT_TRUE(clip.is_playing());
  // A frame is 1/60 of a second: 29 of them make 0.483, short of the length of 0.5, and 31 make
  // 0.517, by when the clip has stopped with its time held at 0.5.
  Engine::get().frames(29);
  EXPECT_TRUE(clip.is_playing());
  Engine::get().frames(2);
  EXPECT_FALSE(clip.is_playing());
  EXPECT_FLOAT_EQ(clip.time(), 0.5f);

  clip.loop = true;
  clip.play();
  // 45 frames are 0.75: one whole pass of 0.5 and 0.25 into the next.
  Engine::get().frames(45);
  EXPECT_TRUE(clip.is_playing());
  EXPECT_NEAR(clip.time(), 0.25f, 1e-3f);
}

}  // namespace
}  // namespace engine
