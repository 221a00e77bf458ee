// Passengers at a stop get on the bus: they run to the open door nearest them and
// step in through its doorway; one passenger gets off and walks onto the pavement.
#include "game/actors/Boarding.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_loader.h"
#include "game/actors/Alighting.h"
#include "game/actors/SlidingDoor.h"
#include "game/actors/playercontoller.h"

namespace {

using Step = Boarding::Step;
using engine::Engine;
using engine::GameObject;

constexpr double kFrame = 1.0 / 60.0;

TEST(Boarding, APassengerHeadsForAnOpenDoorAtItsStopStepsInAndIsAboard) {
  const Boarding rule;  // reach 16 m, steps in from 3 m, aboard within 0.3 m
  struct Case {
    const char* what;
    Step now;
    bool door_open;
    float to_door;
    Step next;
  };
  const Case cases[] = {
      {"no door open: it waits", Step::waiting, false, 5.0f, Step::waiting},
      {"a door open far off is a bus at another stop", Step::waiting, true, 40.0f, Step::waiting},
      {"a door open at its stop: it runs for it", Step::waiting, true, 8.0f, Step::to_door},
      {"on its way", Step::to_door, true, 3.5f, Step::to_door},
      {"near the doorway it steps in", Step::to_door, true, 2.5f, Step::stepping_in},
      {"already by an open door, it steps straight in", Step::waiting, true, 1.0f,
       Step::stepping_in},
      {"the door shuts before it gets there: it waits at the kerb", Step::to_door, false, INFINITY,
       Step::waiting},
      {"the door shutting as it steps in does not stop it", Step::stepping_in, false, 1.0f,
       Step::stepping_in},
      {"in the doorway it is aboard", Step::stepping_in, false, 0.2f, Step::aboard},
      {"aboard it stays aboard", Step::aboard, true, 12.0f, Step::aboard},
  };
  for (const Case& c : cases) EXPECT_EQ(rule.next(c.now, c.door_open, c.to_door), c.next) << c.what;
}

// The shipped stop with its runners at the stand, and the city bus pulling up beside it.
class BoardingAtAStop : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    engine::Scene& scene = Engine::get().scene();
    GameObject& ground = scene.create_object("Ground");
    ground.transform().set_position({0, -0.5f, 0});
    ground.add_component<engine::BoxCollider>().size = {80, 1, 80};
    engine::instantiate_prefab(scene, "prefabs/env/bus_stop.json");
    frames(10 * 60);  // the runners reach the kerb by the stand
    riders = scene.find_components<Boarding>();
    getting_off = scene.find_components<Alighting>().at(0);
  }
  // The bus stands in the lane with its centre at z (the stop trigger starts 5 m ahead
  // of the stand, the bus's nose 6 m ahead of its centre).
  void pull_up(float z) {
    bus = &engine::instantiate_prefab(Engine::get().scene(), "prefabs/bus1.json");
    bus->transform().set_position({-3.0f, 0.2f, z});
    frames(2);
    bus->get_component<engine::RigidBody>()->set_kinematic(true);  // held, as at a stop
    doors = bus->get_components_in_children<SlidingDoor>();
  }
  void frames(int n) { Engine::get().frames(n, kFrame); }
  float to_nearest_doorway(const Boarding& b) const {
    float best = INFINITY;
    for (const SlidingDoor* d : doors) {
      const glm::vec3 p = b.transform().position(), w = d->doorway();
      best = std::min(best, std::hypot(p.x - w.x, p.z - w.z));
    }
    return best;
  }

  GameObject* bus = nullptr;
  Alighting* getting_off = nullptr;
  std::vector<Boarding*> riders;
  std::vector<SlidingDoor*> doors;
};

TEST_F(BoardingAtAStop, ABusPullingInOpensItsDoorsAndEveryoneGetsOnThroughADoorway) {
  ASSERT_EQ(riders.size(), 3u);
  pull_up(-1.0f);  // its nose in the stop trigger, which opens the doors
  ASSERT_EQ(doors.size(), 2u);
  frames(3 * 60);  // before the doors close again
  for (const SlidingDoor* d : doors) EXPECT_EQ(d->openness(), 1.0f);
  for (const Boarding* b : riders) {
    EXPECT_EQ(b->step(), Step::aboard) << b->game_object()->name;
    EXPECT_FALSE(b->group->active_self()) << "gone from view, path and marker too";
    EXPECT_LE(to_nearest_doorway(*b), b->aboard_at + 1e-3f);
  }
}

TEST_F(BoardingAtAStop, ABusStandingShortOfTheStopKeepsItsDoorsShutAndTakesNobody) {
  pull_up(-2.5f);
  frames(4 * 60);
  for (const SlidingDoor* d : doors) EXPECT_EQ(d->openness(), 0.0f);
  EXPECT_FALSE(getting_off->rider->active_self()) << "nobody gets off";
  for (const Boarding* b : riders) {
    EXPECT_EQ(b->step(), Step::waiting);
    EXPECT_TRUE(b->group->active_self());
    EXPECT_TRUE(b->game_object()->get_component<playercontoller>()->enabled());
  }
}

TEST_F(BoardingAtAStop, APassengerGetsOffAtTheDoorNearestItsSpotAndWalksThere) {
  GameObject& rider = *getting_off->rider;
  EXPECT_FALSE(rider.active_self()) << "aboard until the bus is here";
  pull_up(-1.0f);
  frames(30);  // the doors half open
  ASSERT_TRUE(rider.active_self());
  const glm::vec3 spot = getting_off->transform().transform_point(getting_off->spot);
  float from_door = INFINITY;
  for (const SlidingDoor* d : doors)
    from_door = std::min(from_door, glm::distance(glm::vec2(d->doorway().x, d->doorway().z),
                                                  glm::vec2(rider.transform().position().x,
                                                            rider.transform().position().z)));
  EXPECT_LT(from_door, 0.2f) << "steps down from a doorway";
  frames(6 * 60);
  EXPECT_LT(glm::distance(rider.transform().position(), spot), 1e-3f);
}

}  // namespace
