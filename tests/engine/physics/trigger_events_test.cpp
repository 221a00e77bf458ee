/*
 * Runs small scenes through whole engine frames and checks which trigger enter, stay and exit
 * events reach which object, how often and in what order. Recorder components append lines of the
 * form "receiver event other" to a log owned by the test, and the assertions compare or count
 * those lines. The engine is shared by the tests, so each one resets it before building its scene.
 * Frames last 1/60 s while physics steps last 0.02 s, so the number of frames run decides how many
 * steps, and so how many stays, a test sees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/time/clock.h"
#include "tests/engine/physics/physics_scene.h"

namespace engine {
namespace {

using namespace physics_test;

// The space after the receiver makes it match as a whole word: "zone" picks "zone enter bus" but
// not "zone15 enter long". Log order is kept, so callers can compare sequences.
std::vector<std::string> lines_of(const std::vector<std::string>& log,
                                  const std::string& receiver) {
  std::vector<std::string> out;
  for (const std::string& line : log)
    if (line.starts_with(receiver + " ")) out.push_back(line);
  return out;
}

// Slides its object along x by `speed` every frame, as game code moving a transform does,
// and counts the physics steps at which its box overlaps the zone's.
class Slider : public Component {
 public:
  void update() override {
    transform().set_position(transform().position() + glm::vec3(speed * Time::delta_time(), 0, 0));
  }
  // Runs once per physics step, unlike update(), so the count can be set against the number of
  // events. The comparison is strict: a pose that merely touches is not counted.
  void fixed_update() override {
    if (std::abs(transform().position().x) < overlap_reach) ++steps_inside;
  }
  float speed = 3.0f;
  // Distance between centres at which the boxes start to overlap. At the default of 0 no step ever
  // counts, so a test has to set it.
  float overlap_reach = 0.0f;
  int steps_inside = 0;
};

// Keeps the delta time seen inside each stay handler, so that a test can tell the physics step
// from the frame time.
class DeltaProbe : public Component {
 public:
  void on_trigger_stay(Collider&) override { deltas.push_back(Time::delta_time()); }
  std::vector<float> deltas;
};

// The slider's own step count, taken from positions alone, predicts the exact number of stay
// events without hard-coding it.
TEST(TriggerEvents, EnterThenAStayEveryStepInsideThenExit) {
  Engine::reset();
  std::vector<std::string> log;
  GameObject& zone = box("zone", {0, 0, 0}, glm::vec3(2), true);
  zone.add_component<Recorder>(log);
  auto& probe = zone.add_component<DeltaProbe>();
  // Starts off the grid of 0.05 m frame moves so no step lands on the touching pose.
  GameObject& bus = box("bus", {-5.013f, 0, 0});
  add_body(bus, true);
  bus.add_component<Recorder>(log);
  auto& slider = bus.add_component<Slider>();
  slider.overlap_reach = 1.5f;  // half widths 1 + 0.5

  Engine::get().frames(240);
  // Past x = 3 the bus has left the zone, whose overlap ends at 1.5, so the exit must already be
  // in the log.
  ASSERT_GT(bus.transform().position().x, 3.0f);
  // Also keeps the repeat count below positive: with no step inside, steps_inside - 1 would be -1.
  ASSERT_GT(slider.steps_inside, 10);

  for (auto [receiver, other] : {std::pair{"zone", "bus"}, std::pair{"bus", "zone"}}) {
    const std::string prefix = std::string(receiver) + " ";
    std::vector<std::string> expected{prefix + "enter " + other};
    // The first step inside sends the enter in place of a stay, so 50 steps inside would mean one
    // enter and 49 stays.
    expected.insert(expected.end(), slider.steps_inside - 1, prefix + "stay " + other);
    expected.push_back(prefix + "exit " + other);
    EXPECT_EQ(lines_of(log, receiver), expected);
  }
  // Without this check an empty list would let the loop below pass without testing anything.
  ASSERT_FALSE(probe.deltas.empty());
  for (float dt : probe.deltas) EXPECT_FLOAT_EQ(dt, 0.02f);
}

// One way to end a contact, with the exact exit lines, in order, that it must leave in the log.
struct Removal {
  const char* name;
  std::function<void(GameObject& zone, GameObject& bus)> remove;
  std::vector<std::string> exits;
};

class TriggerRemoval : public testing::TestWithParam<Removal> {};

// Starts from an established contact, applies the removal between frames, then looks at two
// stretches of ten frames: the first must hold just the listed exits, the second nothing at all.
TEST_P(TriggerRemoval, EndsTheContactWithExitsOnceAndNothingAfter) {
  Engine::reset();
  std::vector<std::string> log;
  GameObject& zone = box("zone", {0, 0, 0}, glm::vec3(2), true);
  zone.add_component<Recorder>(log);
  GameObject& bus = box("bus", {0.2f, 0, 0});
  add_body(bus, true);
  bus.add_component<Recorder>(log);
  Engine::get().frames(5);
  ASSERT_EQ(count(log, "zone enter bus"), 1);

  log.clear();
  GetParam().remove(zone, bus);
  Engine::get().frames(10);
  // Steps of the frame a destruction was queued in still see the contact.
  std::erase_if(log,
                [](const std::string& line) { return line.find(" stay ") != std::string::npos; });
  EXPECT_EQ(log, GetParam().exits);

  log.clear();
  Engine::get().frames(10);
  EXPECT_TRUE(log.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerRemoval,
    testing::Values(
        Removal{"destroy_trigger_collider",
                [](GameObject& zone, GameObject&) { destroy(zone.get_component<BoxCollider>()); },
                {"zone exit bus", "bus exit zone"}},
        Removal{"destroy_other_collider",
                [](GameObject&, GameObject& bus) { destroy(bus.get_component<BoxCollider>()); },
                {"zone exit bus", "bus exit zone"}},
        Removal{"disable_trigger_collider",
                [](GameObject& zone, GameObject&) {
                  // Only the collider goes off; the zone object stays active, so its own recorder
                  // still hears the exit. Compare the deactivated objects below.
                  zone.get_component<BoxCollider>()->set_enabled(false);
                },
                {"zone exit bus", "bus exit zone"}},
        // A deactivated object's own components hear nothing.
        Removal{"deactivate_trigger_object",
                [](GameObject& zone, GameObject&) { zone.set_active(false); },
                {"bus exit zone"}},
        Removal{"deactivate_other_object",
                [](GameObject&, GameObject& bus) { bus.set_active(false); },
                {"zone exit bus"}},
        Removal{"destroy_other_object",
                [](GameObject&, GameObject& bus) { destroy(&bus); },
                {"zone exit bus"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Switching an object off must also forget its contact. Were the pair still remembered, the return
// would count as a stay and the second enter would be missing.
TEST(TriggerEvents, ReactivatedColliderEntersAgain) {
  Engine::reset();
  std::vector<std::string> log;
  GameObject& zone = box("zone", {0, 0, 0}, glm::vec3(2), true);
  zone.add_component<Recorder>(log);
  GameObject& bus = box("bus", {0, 0, 0});
  add_body(bus, true);
  Engine::get().frames(3);
  bus.set_active(false);
  Engine::get().frames(3);
  bus.set_active(true);
  Engine::get().frames(3);
  EXPECT_EQ(count(log, "zone enter bus"), 2);
  EXPECT_EQ(count(log, "zone exit bus"), 1);
}

// Which side has a kinematic body and which is a trigger, and whether that mix sends events. The
// name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores.
struct PairCase {
  const char* name;
  bool zone_body, zone_trigger, bus_body, bus_trigger;
  bool fires;
};

class TriggerPairs : public testing::TestWithParam<PairCase> {};

TEST_P(TriggerPairs, FireWhenABodyIsInvolved) {
  const PairCase& c = GetParam();
  Engine::reset();
  std::vector<std::string> log;
  GameObject& zone = box("zone", {0, 0, 0}, glm::vec3(2), c.zone_trigger);
  if (c.zone_body) add_body(zone, true);
  zone.add_component<Recorder>(log);
  GameObject& bus = box("bus", {0.5f, 0.5f, 0}, glm::vec3(1), c.bus_trigger);
  if (c.bus_body) add_body(bus, true);
  bus.add_component<Recorder>(log);
  Engine::get().frames(3);
  const long expected = c.fires ? 1 : 0;
  EXPECT_EQ(count(log, "zone enter bus"), expected);
  EXPECT_EQ(count(log, "bus enter zone"), expected);
  // Three frames last 0.05 s, which holds two steps of 0.02 s: the first sends the enter, the
  // second the one stay.
  EXPECT_EQ(count(log, "zone stay bus"), c.fires ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TriggerPairs,
    testing::Values(PairCase{"static_trigger_kinematic_body", false, true, true, false, true},
                    PairCase{"kinematic_trigger_kinematic_body", true, true, true, false, true},
                    PairCase{"kinematic_body_trigger_on_static", false, false, true, true, true},
                    PairCase{"two_triggers_one_kinematic", false, true, true, true, true},
                    // Level geometry inside a level's trigger volume is no event.
                    PairCase{"static_trigger_static_collider", false, true, false, false, false},
                    PairCase{"two_solid_kinematic_bodies", true, false, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerEvents, OverlapIsDecidedByTheShapesNotTheirBounds) {
  Engine::reset();
  std::vector<std::string> log;
  GameObject& zone = box("zone", {0, 0, 0}, glm::vec3(2), true);
  // Turned by 45 degrees, the zone covers |x| + |z| up to about 1.41, while its bounding box
  // reaches 1.41 on both axes. The small bus's nearest corner is at (1, 1): inside the bounds, but
  // with a sum of 2 outside the shape.
  zone.transform().set_rotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
  zone.add_component<Recorder>(log);
  // Inside the turned zone's bounding box, outside the zone itself.
  GameObject& bus = box("bus", {1.1f, 0, 1.1f}, glm::vec3(0.2f));
  add_body(bus, true);
  Engine::get().frames(5);
  EXPECT_TRUE(log.empty());

  // Here the centre's sum is 1, below 1.41, so the bus is truly inside.
  bus.transform().set_position({0.5f, 0, 0.5f});
  Engine::get().frames(2);
  EXPECT_EQ(count(log, "zone enter bus"), 1);
}

// Zones on no body meet a long bus along all of its length, however far its start lies
// below their own, and nothing beyond its end; small buses far off either side change nothing.
TEST(TriggerEvents, ZonesAlongALongBodyMeetItFromEndToEnd) {
  Engine::reset();
  std::vector<std::string> log;
  // The long box reaches from -20 to 20. The zone at 25 starts at 24, so it must stay silent,
  // while those at -15, 0 and 15 lie fully within the length.
  for (float x : {-15.0f, 0.0f, 15.0f, 25.0f}) {
    GameObject& zone = box("zone" + std::to_string(int(x)), {x, 0, 0}, glm::vec3(2), true);
    zone.add_component<Recorder>(log);
  }
  add_body(box("long", {0, 0, 0}, {40, 1, 1}), true);
  for (float x : {-100.0f, 100.0f}) add_body(box("short", {x, 0, 0}), true);
  // A frame is shorter than a step, so a frame may run no step at all. Stopping at the first
  // logged line leaves exactly the events of one step, before any stay can follow.
  for (int frame = 0; frame < 3 && log.empty(); ++frame) Engine::get().frames(1);  // one step
  EXPECT_EQ(log, (std::vector<std::string>{"zone-15 enter long", "zone0 enter long",
                                           "zone15 enter long"}));
}

TEST(TriggerEvents, SameStepEventsGoOutInObjectIdOrder) {
  Engine::reset();
  std::vector<std::string> log;
  // Objects are made in name order, colliders and bodies in the reverse.
  GameObject& zone_a = scene().create_object("zone_a");
  GameObject& zone_b = scene().create_object("zone_b");
  GameObject& bus_a = scene().create_object("bus_a");
  GameObject& bus_b = scene().create_object("bus_b");
  // Reversed on purpose: if events went out in the order of component creation, the expected list
  // below would not match.
  for (GameObject* bus : {&bus_b, &bus_a}) {
    // Well clear of the zones, which reach 2 m from the origin, so that all four contacts later
    // begin in the same step.
    bus->transform().set_position({-10, 0, 0});
    bus->add_component<BoxCollider>();
    add_body(*bus, true);
    bus->add_component<Recorder>(log);
  }
  for (GameObject* zone : {&zone_b, &zone_a}) {
    auto& collider = zone->add_component<BoxCollider>();
    collider.size = glm::vec3(4);
    collider.is_trigger = true;
    zone->add_component<Recorder>(log);
  }
  Engine::get().frames(3);
  ASSERT_TRUE(log.empty());

  bus_b.transform().set_position({0, 0, 0.6f});
  bus_a.transform().set_position({0, 0, -0.6f});
  log.clear();
  for (int frame = 0; frame < 3 && log.empty(); ++frame) Engine::get().frames(1);  // one step
  // Two zones times two buses, each pair heard by both sides, gives eight lines. They are sorted
  // by zone, then by bus, with the trigger's side first. The zones overlap each other too, but
  // neither has a body, so that pair sends nothing.
  const std::vector<std::string> first_step{
      "zone_a enter bus_a", "bus_a enter zone_a", "zone_a enter bus_b", "bus_b enter zone_a",
      "zone_b enter bus_a", "bus_a enter zone_b", "zone_b enter bus_b", "bus_b enter zone_b"};
  EXPECT_EQ(log, first_step);
}

// Switches the other bus off when the first one arrives.
class Gatekeeper : public Component {
 public:
  // Acts in the middle of event delivery, while the enter for "second" from the same step is still
  // waiting. The scene must contain an object named "second", as the result of find() is used
  // directly.
  void on_trigger_enter(Collider& other) override {
    if (other.game_object()->name == "first") scene().find("second")->set_active(false);
  }
};

TEST(TriggerEvents, HandlerSwitchingAnObjectOffDropsItsPendingEvents) {
  Engine::reset();
  std::vector<std::string> log;
  GameObject& zone = box("zone", {0, 0, 0}, glm::vec3(4), true);
  zone.add_component<Gatekeeper>();
  zone.add_component<Recorder>(log);
  for (const char* name : {"first", "second"}) {
    // "first" is created first and so has the lower id, which makes its enter go out before that
    // of "second". At z = -0.6 and 0.6 both are inside the zone from the first step.
    GameObject& bus = box(name, {0, 0, name[0] == 'f' ? -0.6f : 0.6f});
    add_body(bus, true);
    bus.add_component<Recorder>(log);
  }
  Engine::get().frames(3);
  EXPECT_EQ(count(log, "zone enter first"), 1);
  EXPECT_EQ(count(log, "first enter zone"), 1);
  EXPECT_EQ(count(log, "zone stay first"), 1);
  for (const std::string& line : log) EXPECT_EQ(line.find("second"), std::string::npos) << line;
}

TEST(TriggerEvents, BodyOnTheRootHearsItsChildCollidersEvents) {
  Engine::reset();
  std::vector<std::string> log;
  // The root has a body but no collider, so whatever it hears comes through its children's
  // colliders.
  GameObject& bus = scene().create_object("bus");
  add_body(bus, true);
  bus.add_component<Recorder>(log);
  box("shell", {0, 0, 0}, glm::vec3(1), false, &bus).add_component<Recorder>(log);
  box("sensor", {0, 0, 3}, glm::vec3(1), true, &bus).add_component<Recorder>(log);
  box("zone", {0, 0, 0}, glm::vec3(2), true).add_component<Recorder>(log);
  // Spans z from 3 to 4 and so overlaps the sensor, which ends at 3.5. The zone ends at z = 1 and
  // meets only the shell.
  box("wall", {0, 0, 3.5f}, glm::vec3(1)).add_component<Recorder>(log);

  Engine::get().frames(2);
  for (const char* line : {"zone enter shell", "shell enter zone", "bus enter zone",
                           "wall enter sensor", "sensor enter wall", "bus enter wall"})
    EXPECT_EQ(count(log, line), 1) << line;
  // The sensor rides on the same body as the shell: no event between them.
  EXPECT_EQ(count(log, "sensor enter shell"), 0);
  // Two frames hold a single step, so there are no stays yet; the total rules out any line not
  // listed above.
  EXPECT_EQ(log.size(), 6u);
}

TEST(TriggerEvents, SetTriggerAtRunTime) {
  Engine::reset();
  std::vector<std::string> log;
  GameObject& zone = box("zone", {0, 0, 0}, {10, 1, 10});
  zone.add_component<Recorder>(log);
  GameObject& crate = box("crate", {0, 2, 0});
  add_body(crate);
  Engine::get().frames(120);
  // The zone's top is at 0.5 and the crate's half height is 0.5, so a crate resting on it has its
  // centre at 1.0.
  ASSERT_NEAR(crate.transform().position().y, 1.0f, 0.02f);
  ASSERT_TRUE(log.empty());

  zone.get_component<BoxCollider>()->set_trigger(true);
  Engine::get().frames(2);
  EXPECT_EQ(count(log, "zone enter crate"), 1);
  Engine::get().frames(60);
  // The zone's underside is at -0.5, so below -1.0 the crate's top has cleared it and the exit is
  // due.
  EXPECT_LT(crate.transform().position().y, -1.0f);  // fell through the zone
  EXPECT_EQ(count(log, "zone exit crate"), 1);

  // Back to solid: a kinematic bus inside it no longer counts as inside.
  GameObject& bus = box("bus", {0, 0, 0});
  add_body(bus, true);
  Engine::get().frames(2);
  ASSERT_EQ(count(log, "zone enter bus"), 1);
  zone.get_component<BoxCollider>()->set_trigger(false);
  Engine::get().frames(2);
  EXPECT_EQ(count(log, "zone exit bus"), 1);
}

TEST(TriggerEvents, SceneUnloadSendsNothing) {
  Engine::reset();
  std::vector<std::string> log;
  box("zone", {0, 0, 0}, glm::vec3(2), true).add_component<Recorder>(log);
  GameObject& bus = box("bus", {0, 0, 0});
  add_body(bus, true);
  bus.add_component<Recorder>(log);
  Engine::get().frames(2);
  // Drops the enters of the running contact, so that any line found later was caused by the
  // unload.
  log.clear();
  auto next = std::make_unique<Scene>("next", 1);
  Engine::get().replace_scene(std::move(next));
  EXPECT_TRUE(log.empty());
  Engine::get().frames(2);
  EXPECT_TRUE(log.empty());
}

// A jointed part (the rear of an articulated bus) meets triggers as the whole it is part
// of: a zone only the part touches hears the whole's collider, and a zone both touch
// hears one entry.
TEST(TriggerEvents, AJointedPartTouchesTriggersAsItsWhole) {
  Engine::reset();
  std::vector<std::string> log;
  GameObject& bus = box("bus", {0, 0, 0});
  RigidBody& whole = add_body(bus, true);
  bus.add_component<Recorder>(log);
  GameObject& rear = box("rear", {0, 0, -3}, glm::vec3(1), false, &bus);
  add_body(rear, true).set_part_of(&whole);
  rear.add_component<Recorder>(log);
  box("behind", {0, 0, -3.5f}, glm::vec3(1), true).add_component<Recorder>(log);
  // Spans z from -3 to 0, reaching both the bus's box, which starts at -0.5, and the rear's, which
  // ends at -2.5. The zone "behind" touches only the rear.
  box("across", {0, 0, -1.5f}, glm::vec3(1, 1, 3), true).add_component<Recorder>(log);

  Engine::get().frames(2);
  for (const char* line :
       {"behind enter bus", "bus enter behind", "across enter bus", "bus enter across"})
    EXPECT_EQ(count(log, line), 1) << line;
  for (const std::string& line : log) EXPECT_EQ(line.find("rear"), std::string::npos) << line;

  // On its own again, the rear is a separate visitor: "behind" loses the bus and gains the rear,
  // while "across" gains the rear and still touches the bus itself.
  rear.get_component<RigidBody>()->set_part_of(nullptr);
  Engine::get().frames(1);
  EXPECT_EQ(count(log, "behind exit bus"), 1);
  EXPECT_EQ(count(log, "behind enter rear"), 1);
  EXPECT_EQ(count(log, "across enter rear"), 1);
}

// A pair that stands still keeps its answer from step to step; a shape that changes in
// place, or a collider that goes, must still be seen at once.
TEST(TriggerEvents, AStillPairStaysUntilAShapeChangesOrTheColliderGoes) {
  Engine::reset();
  std::vector<std::string> log;
  GameObject& zone = box("zone", {0, 0, 0}, glm::vec3(2), true);
  zone.add_component<Recorder>(log);
  GameObject& bus = box("bus", {2.0f, 0, 0}, glm::vec3(1));  // 0.5 m clear of the zone
  add_body(bus, true);
  GameObject& van = box("van", {0, 0, 0}, glm::vec3(1));
  add_body(van, true);
  Engine::get().frames(10);
  const auto still = lines_of(log, "zone");
  ASSERT_GT(still.size(), 3u);
  EXPECT_EQ(still.front(), "zone enter van");
  // Everything after the single enter must be a stay: ten frames hold about eight steps, so
  // roughly seven of them.
  EXPECT_EQ(std::count(still.begin(), still.end(), "zone stay van"),
            static_cast<long>(still.size()) - 1);

  log.clear();
  auto& grown = *bus.get_component<BoxCollider>();
  grown.size = glm::vec3(3);  // now reaches into the zone without moving
  // The size was written straight into the field, so this call is what announces the new shape;
  // the position gives no hint, as the bus has not moved.
  grown.shape_changed();
  van.get_component<BoxCollider>()->set_enabled(false);
  Engine::get().frames(2);
  // The exit comes before the enter although the bus was created before the van. The stay comes
  // from the second step in these two frames.
  EXPECT_EQ(lines_of(log, "zone"),
            (std::vector<std::string>{"zone exit van", "zone enter bus", "zone stay bus"}));
}

}  // namespace
}  // namespace engine
