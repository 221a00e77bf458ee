/*
 * Moves cars into zones on a road scene and checks what the component on each zone did. A test
 * builds a zone, lets the scene run with the car well away from it, then sets the car's position
 * to the zone's and runs a few frames so the contact is handled. The player goes in through enter
 * instead. Results are read from outside, as active or enabled flags, body state, play counts and
 * log lines. Two suites run the same body over several parameters: the wheel tests over two zone
 * components, the stunt tests over a table of zone names.
 */
#include <gtest/gtest.h>

#include "../log_watch.h"
#include "engine/anim/animator.h"
#include "game/actors/WheelRotation.h"
#include "game/level/BackTrigger.h"
#include "game/level/Buscollider.h"
#include "game/level/for_arrows.h"
#include "game/level/trigger.h"
#include "game/level/triggerscript.h"
#include "route_scene.h"

namespace route_test {
namespace {

// The passer is tagged Untagged, so nothing marks it as the player and the level still has to
// fail.
TEST_F(RouteScene, CrashTriggerFailsTheLevelForAnyColliderAtOnce) {
  GameObject& crash = add_zone("Crash", "Untagged", {30.0f, 0.0f, 0.0f});
  crash.add_component<Buscollider>();
  start_level();
  // Starts 50 along z while the zone sits 30 along x, so the first frames pass without contact and
  // the later move is a real entry.
  GameObject& passer = add_traffic_car("Passer", {0.0f, 0.0f, 50.0f});
  passer.tag = "Untagged";
  game().frames(3);
  // Made after the scene has settled, so the count covers just the lines written by the hit. Three
  // frames in contact must still give one line, not three.
  LogWatch log;
  passer.transform().set_position(crash.transform().position());
  game().frames(3);
  EXPECT_EQ(log.count("fail game"), 1);
  EXPECT_TRUE(failure->active_self());
}

// Traffic goes first and the player second. The swap would already have hidden the old arrow if
// the order were turned round, and the traffic check would then prove nothing.
TEST_F(RouteScene, ArrowSwitchHidesOneSetAndShowsTheOtherForThePlayerOnly) {
  GameObject& sign = add_zone("ArrowSwitch", "Untagged", {30.0f, 0.0f, 0.0f});
  auto& arrows = sign.add_component<for_arrows>();
  GameObject& old_arrow = object("OldArrow");
  GameObject& new_arrow = object("NewArrow", nullptr, false);
  arrows.arrow_off = {&old_arrow};
  arrows.arrow_on = {&new_arrow};
  start_level();
  GameObject& traffic = add_traffic_car("Traffic", {0.0f, 0.0f, 50.0f});
  game().frames(3);
  traffic.transform().set_position(sign.transform().position());
  game().frames(3);
  EXPECT_TRUE(old_arrow.active_self());
  enter(sign);
  EXPECT_FALSE(old_arrow.active_self());
  EXPECT_TRUE(new_arrow.active_self());
}

// A traffic car with two spinning wheels, one of them on a child.
struct Traffic {
  GameObject* car;
  // Plain pointers that own nothing. A wheel whose object is destroyed must be dropped from the
  // list before spinning reads it again.
  std::vector<WheelRotation*> wheels;
};

// The parameter picks the zone's component, true for trigger and false for BackTrigger. Both must
// treat a traffic car's wheels alike, so one test body serves the two.
class WheelZones : public RouteScene, public ::testing::WithParamInterface<bool> {
 protected:
  Traffic traffic_car(glm::vec3 at) {
    Traffic t{&add_traffic_car("Traffic", at), {}};
    t.wheels.push_back(&t.car->add_component<WheelRotation>());
    // This wheel sits on a child object, so a zone that looked just at the car's own components
    // would miss it.
    t.wheels.push_back(&object("Wheel", t.car).add_component<WheelRotation>());
    return t;
  }
  // True when no wheel in the list is disabled. Its negation means at least one is still, so the
  // tests check wheels one by one when each must stand.
  static bool spinning(const Traffic& t) {
    for (WheelRotation* w : t.wheels)
      if (!w->enabled()) return false;
    return true;
  }
};

// Follows one car from outside to inside and out again. The wheels must be enabled, then disabled,
// then enabled once more without the test touching them.
TEST_P(WheelZones, TrafficCarStandsWithStillWheelsAndSpinsThemOnLeaving) {
  GameObject& zone = add_zone("Zone", "Untagged", {30.0f, 0.0f, 0.0f});
  if (GetParam())
    zone.add_component<trigger>();
  else
    zone.add_component<BackTrigger>();
  Traffic t = traffic_car({0.0f, 0.0f, 50.0f});
  game().frames(3);
  EXPECT_TRUE(spinning(t));
  t.car->transform().set_position(zone.transform().position());
  game().frames(3);
  EXPECT_FALSE(t.wheels[0]->enabled());
  EXPECT_FALSE(t.wheels[1]->enabled());
  // A disabled flag alone would not show that the wheel stands. The rotation is therefore kept and
  // compared exactly ten frames later.
  const glm::quat held = t.wheels[1]->transform().local_rotation();
  game().frames(10);
  EXPECT_EQ(t.wheels[1]->transform().local_rotation(), held);
  t.car->transform().set_position({0.0f, 0.0f, 50.0f});
  game().frames(3);
  EXPECT_TRUE(spinning(t));
}

// The held car's wheels are kept between steps: wheels fitted, taken off or set spinning by
// something else while it stands are still put right at the next step.
TEST_P(WheelZones, WheelsChangedWhileTheCarStandsFollowAtTheNextStep) {
  GameObject& zone = add_zone("Zone", "Untagged", {30.0f, 0.0f, 0.0f});
  if (GetParam())
    zone.add_component<trigger>();
  else
    zone.add_component<BackTrigger>();
  // The car is created on the zone, so it is held from the start and no move is needed.
  Traffic t = traffic_car(zone.transform().position());
  game().frames(3);
  ASSERT_FALSE(t.wheels[0]->enabled());
  // Kept out of t.wheels and checked by its own reference below.
  WheelRotation& fitted = object("Spare", t.car).add_component<WheelRotation>();
  engine::destroy(t.wheels[1]->game_object());
  // The wheel's object has just been destroyed, so its pointer must leave the list before spinning
  // walks it at the end.
  t.wheels.pop_back();
  // Wakes a wheel the zone had already stopped. The zone has to notice this without a new entry,
  // since the car has not moved.
  t.wheels[0]->set_enabled(true);
  game().frames(2);
  EXPECT_FALSE(fitted.enabled());
  EXPECT_FALSE(t.wheels[0]->enabled());
  t.car->transform().set_position({0.0f, 0.0f, 50.0f});
  game().frames(3);
  EXPECT_TRUE(spinning(t));
}

INSTANTIATE_TEST_SUITE_P(ZoneKinds, WheelZones, ::testing::Values(true, false));

// One car plays both colliders. Its tag is changed while it is outside, and the frames run there
// let the zone see it leave, so the second move counts as a fresh entry with the new tag.
TEST_F(RouteScene, RoadZoneSwapsTheRegisteredBussTyresForWaterAndDryColliders) {
  GameObject& zone = add_zone("Road", "Untagged", {30.0f, 0.0f, 0.0f});
  zone.add_component<trigger>();
  start_level();
  GameObject& puddle = add_traffic_car("Puddle", {0.0f, 0.0f, 50.0f});
  puddle.tag = "water";
  game().frames(3);
  puddle.transform().set_position(zone.transform().position());
  game().frames(3);
  // Both tyres are checked each time, because showing one without hiding the other would be wrong.
  EXPECT_TRUE(water_tyre->active_self());
  EXPECT_FALSE(road_tyre->active_self());
  puddle.transform().set_position({0.0f, 0.0f, 50.0f});
  puddle.tag = "dry";
  game().frames(3);
  puddle.transform().set_position(zone.transform().position());
  game().frames(3);
  EXPECT_FALSE(water_tyre->active_self());
  EXPECT_TRUE(road_tyre->active_self());
}

// What a stunt trigger did, seen from outside.
struct Effects {
  // Each flag starts false, so a case names just what it expects and the remaining effects are
  // checked as not happening.
  bool coin = false;
  bool checkpoint = false;
  bool bridge_animated = false;
  bool down_plank = false;
  bool up_plank = false;
  bool fire = false;
  bool self_hidden = false;
  bool bridge_falls = false;
};

// The name is given to the zone object and is the one input that differs between cases, since the
// script picks its actions by it.
struct StuntCase {
  std::string name;
  Effects expected;
};

class StuntTrigger : public RouteScene, public ::testing::WithParamInterface<StuntCase> {};

// Builds the same bridge, planks, sounds and jet for each name, sends the player in, then compares
// every effect with the case. An action set off by the wrong name therefore fails as surely as a
// missing one.
TEST_P(StuntTrigger, ActsOnEveryPartOfItsName) {
  const StuntCase& c = GetParam();
  GameObject& bridge = object("Bridge");
  auto& bridge_body = bridge.add_component<engine::RigidBody>();
  // Held still and without gravity at first, so a fall has to change both settings.
  bridge_body.set_kinematic(true);
  bridge_body.set_use_gravity(false);
  auto& bridge_anim = bridge.add_component<engine::Animator>();
  bridge_anim.set_enabled(false);
  // The script is handed Span, while the Animator and body sit on its parent Bridge. DownPlank is
  // likewise a child of the animated Planks, but UpPlank carries its own Animator.
  GameObject& span = object("Span", &bridge);
  GameObject& planks = object("Planks");
  auto& planks_anim = planks.add_component<engine::Animator>();
  planks_anim.set_enabled(false);
  GameObject& down = object("DownPlank", &planks);
  GameObject& up = object("UpPlank");
  auto& up_anim = up.add_component<engine::Animator>();
  up_anim.set_enabled(false);
  GameObject& coin_fx = object("CoinFx", nullptr, false);
  GameObject& ring_fx = object("RingFx", nullptr, false);
  GameObject& jet = object("Jet", nullptr, false);
  GameObject& coin_sound = sound_object("coin", true);
  GameObject& ring_sound = sound_object("ring", true);
  for (GameObject* s : {&coin_sound, &ring_sound}) s->get_component<engine::AudioSource>()->stop();

  GameObject& t = add_zone(c.name, "Untagged", {30.0f, 0.0f, 0.0f});
  t.transform().set_parent(&span.transform());
  auto& logic = t.add_component<triggerscript>();
  logic.bridgeAnimator = &span;
  logic.downPlank = &down;
  logic.upPlank = &up;
  logic.Hitparticle = &coin_fx;
  logic.Hitparticle1 = &ring_fx;
  logic.coinAudio = coin_sound.get_component<engine::AudioSource>();
  logic.checkpointClip = ring_sound.get_component<engine::AudioSource>();
  logic.fireOpeners = {&jet};
  start_level();
  enter(t);

  const Effects& e = c.expected;
  // The sound and the effect object must both respond for the left side to be true.
  EXPECT_EQ(plays(&coin_sound) == 2 && coin_fx.active_self(), e.coin);
  EXPECT_EQ(plays(&ring_sound) == 2 && ring_fx.active_self(), e.checkpoint);
  EXPECT_EQ(bridge_anim.enabled(), e.bridge_animated);
  EXPECT_EQ(planks_anim.enabled(), e.down_plank);
  EXPECT_EQ(up_anim.enabled(), e.up_plank);
  EXPECT_EQ(jet.active_self(), e.fire);
  EXPECT_EQ(!t.active_self(), e.self_hidden);
  run_to(0.18);
  // Holds for each case, the falling bridge included: the body is let go after 0.18 and no later
  // than 0.2.
  EXPECT_TRUE(bridge_body.is_kinematic());
  run_to(0.2);
  EXPECT_EQ(!bridge_body.is_kinematic() && bridge_body.use_gravity, e.bridge_falls);
}

Effects coin() {
  return {.coin = true, .self_hidden = true};
}
Effects ring() {
  return {.checkpoint = true, .self_hidden = true};
}

// Names match by part and by letter case: myCircle.002 acts as a ring, while circle does nothing.
// One name can set off several actions, as default+Circle gives both coin and ring, and GoUpPlank
// moves both planks.
INSTANTIATE_TEST_SUITE_P(
    Names, StuntTrigger,
    ::testing::Values(StuntCase{"Coin_default (3)", coin()}, StuntCase{"myCircle.002", ring()},
                      StuntCase{"bridge_stick-triiger", {.bridge_falls = true}},
                      StuntCase{"bridgeAnimator", {.bridge_animated = true}},
                      StuntCase{"GoDownPlank", {.down_plank = true}},
                      StuntCase{"GoUpPlank", {.down_plank = true, .up_plank = true}},
                      StuntCase{"OffsetTrue", {.self_hidden = true}},
                      StuntCase{"OffsetFalse_1", {.self_hidden = true}},
                      StuntCase{"fireopener", {.fire = true}},
                      StuntCase{"default+Circle",
                                {.coin = true, .checkpoint = true, .self_hidden = true}},
                      StuntCase{"circle", {}}),
    [](const auto& info) {
      // GoogleTest accepts just letters, digits and underscores here, so other characters become
      // underscores and the index keeps names apart. Coin_default (3) at index 0 becomes
      // Coin_default__3__0.
      std::string n;
      for (char ch : info.param.name) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n + "_" + std::to_string(info.index);
    });

// This kind of name hides the trigger when the player enters, so a trigger still active after the
// traffic car's visit shows that the car was ignored.
TEST_F(RouteScene, StuntTriggerIgnoresEverythingButThePlayer) {
  GameObject& t = add_zone("Coin_default", "Untagged", {30.0f, 0.0f, 0.0f});
  t.add_component<triggerscript>();
  GameObject& traffic = add_traffic_car("Traffic", {0.0f, 0.0f, 50.0f});
  game().frames(3);
  traffic.transform().set_position(t.transform().position());
  game().frames(3);
  EXPECT_TRUE(t.active_self());
}

}  // namespace
}  // namespace route_test
