/*
 * Checks that a bus door opens when started, stays open until 3 real seconds have passed and then
 * closes in reverse. AnimPLay() starts the Animator, whose reverseAnim flag turns the direction,
 * and SlidingDoor shows the result as movement between the shut place and open_offset. Time passes
 * as the tests run frames of 1/60 s, so waits are given as frame counts, 180 for 3 s. A stop
 * starts the doors by sending AnimPLay through a TriggerMessage.
 */
#include "game/actors/AnimControl.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/trigger_message.h"
#include "engine/scene/scene_loader.h"
#include "engine/time/clock.h"
#include "game/actors/SlidingDoor.h"

namespace {

using engine::Engine;
using engine::GameObject;

constexpr double kFrame = 1.0 / 60.0;

// A bus door: its animator opens it forward and closes it in reverse.
class DoorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    bus = &Engine::get().scene().create_object("bus1");
    bus->tag = "Player";
    bus->add_component<engine::BoxCollider>();
    door = &Engine::get().scene().create_object("door_front", bus);
    // Kept inactive while the parts are added, so they first run with the animator's states and
    // transitions already in place.
    door->set_active(false);
    door->transform().set_local_position({1.29f, 1.5f, 4.85f});
    anim = &door->add_component<engine::Animator>();
    anim->states = {"open", "close"};
    anim->transitions = {{"", "close", "reverseAnim", true}, {"", "open", "reverseAnim", false}};
    control = &door->add_component<AnimControl>();
    leaf = &door->add_component<SlidingDoor>();
    door->set_active(true);
    frames(1);
  }
  // The time scale is set on Time and not on a fixture object; it is put back to 1 so that a
  // slowed test does not slow the next.
  void TearDown() override { engine::Time::set_time_scale(1.0f); }
  void frames(int n) { Engine::get().frames(n, kFrame); }
  bool reversed() const { return anim->get_bool("reverseAnim"); }

  GameObject* bus = nullptr;
  GameObject* door = nullptr;
  engine::Animator* anim = nullptr;
  AnimControl* control = nullptr;
  SlidingDoor* leaf = nullptr;
};

TEST_F(DoorTest, StartsIdleThenOpensAndCloses3RealSecondsLaterEvenAtTimeScaleOneHundredth) {
  EXPECT_FALSE(anim->enabled());
  engine::Time::set_time_scale(0.01f);
  control->AnimPLay();
  EXPECT_TRUE(anim->enabled());
  EXPECT_FALSE(reversed());
  EXPECT_TRUE(control->abcd);
  EXPECT_EQ(control->temp, 1);
  frames(178);  // just short of 3 s of real time
  EXPECT_FALSE(reversed());
  // 182 frames in all, or 3.03 s. By scaled time only 0.03 s have passed, so the wait must run on
  // real time.
  frames(4);
  EXPECT_TRUE(reversed());
  EXPECT_FALSE(control->abcd);
  EXPECT_EQ(control->temp, 0);
  // After the reverse a start plays forward again.
  control->AnimPLay();
  EXPECT_FALSE(reversed());
  EXPECT_EQ(control->temp, 1);
}

TEST_F(DoorTest, AStartWithinThreeSecondsIsIgnored) {
  control->AnimPLay();
  frames(60);
  control->AnimPLay();
  EXPECT_EQ(control->temp, 1);
  // 179 frames since the first start. Had the second start begun the wait again, the door would
  // still be open at 182.
  frames(119);
  EXPECT_FALSE(reversed());  // the first timer still runs to its 3 s
  frames(3);
  EXPECT_TRUE(reversed());
}

TEST_F(DoorTest, ReversedFromOutsideTheNextStartTurnsBackAtOnce) {
  control->AnimPLay();
  frames(30);
  control->SetReverse();  // an animation event, say
  EXPECT_FALSE(control->abcd);
  control->AnimPLay();  // accepted, and with temp at 2 it reverses at once
  EXPECT_TRUE(reversed());
  EXPECT_EQ(control->temp, 0);
  EXPECT_FALSE(control->abcd);
  // The cancelled timer never fires: a new start waits its own 3 s.
  control->AnimPLay();
  // 205 frames after the first start, so its timer would have fired by now if it were still
  // running.
  frames(175);
  EXPECT_FALSE(reversed());
}

TEST_F(DoorTest, DoorSlidesOpenThenShutAndAStopOpensOnlyThePlayersDoors) {
  GameObject& stop = Engine::get().scene().create_object("StopTrigger");
  auto& message = stop.add_component<engine::TriggerMessage>();
  message.on_enter = "AnimPLay";
  GameObject& car = Engine::get().scene().create_object("car");
  car.tag = "car1";
  // Called directly, with no physics step. The car is not tagged Player, so the door must stay
  // idle.
  message.on_trigger_enter(car.add_component<engine::BoxCollider>());
  EXPECT_FALSE(anim->enabled());

  message.on_trigger_enter(*bus->get_component<engine::BoxCollider>());
  EXPECT_TRUE(anim->enabled());
  frames(60);
  EXPECT_EQ(leaf->openness(), 1.0f);
  EXPECT_NEAR(door->transform().local_position().z, 4.85f + leaf->open_offset.z, 1e-4f);
  // 4 s after the start: the reverse comes at 3 s, which leaves 1 s to slide shut.
  frames(180);
  EXPECT_EQ(leaf->openness(), 0.0f);
  EXPECT_NEAR(door->transform().local_position().z, 4.85f, 1e-4f);
}

TEST_F(DoorTest, DisabledAnimationHoldsTheDoorWhereItIs) {
  control->AnimPLay();
  frames(24);  // part way open
  control->DisAbleAnim();
  // The bounds make sure the door was caught part way; fully open or shut, it could hold still
  // anyway.
  const float held = leaf->openness();
  EXPECT_GT(held, 0.2f);
  EXPECT_LT(held, 0.8f);
  // 5 s, long enough for the closing timer to have come due.
  frames(300);
  EXPECT_EQ(leaf->openness(), held);
}

// Every bus of the garage, as the game loads it, opens all its doors at a stop.
TEST(BusDoors, EveryGarageBusOpensEachOfItsDoorsWhenItPullsIntoAStop) {
  for (const char* bus : {"bus1", "bus2", "bus3", "bus4", "bus5"}) {
    Engine::reset();
    engine::Scene& scene = Engine::get().scene();
    GameObject& b = engine::instantiate_prefab(scene, std::string("prefabs/") + bus + ".json");
    auto& stop = scene.create_object("StopTrigger").add_component<engine::TriggerMessage>();
    stop.on_enter = "AnimPLay";
    Engine::get().frames(1, kFrame);
    const std::vector<SlidingDoor*> leaves = b.get_components_in_children<SlidingDoor>();
    // With no doors the loop below would check nothing and pass, so an empty list ends the test.
    ASSERT_FALSE(leaves.empty()) << bus;
    stop.on_trigger_enter(*b.get_component<engine::BoxCollider>());
    Engine::get().frames(60, kFrame);
    for (const SlidingDoor* leaf : leaves)
      EXPECT_EQ(leaf->openness(), 1.0f) << bus << " " << leaf->game_object()->name;
  }
}

}  // namespace
