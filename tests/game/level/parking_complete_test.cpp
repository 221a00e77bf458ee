/*
 * Launches a vehicle along the z axis into a parking trigger 20 m away and checks what the arrival
 * sets off, from the instant stop to the win six seconds later. The fixture hangs a gauge, a
 * thumbs-up, a horn and a camera on the level controller, and each test then adds one vehicle and
 * steps frames. Arrival is read from the static TimeController::isGamePaused, which the base
 * fixture clears before and after a test, so a flag left set cannot pass for an arrival.
 */
#include "game/level/parking_complete.h"

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/image.h"
#include "game/camera/rotate_.h"
#include "tests/game/level/level_fixture.h"
#include "tests/game/log_watch.h"

namespace {

// Counts the activations of its object (a restarted effect or sound).
class Activations : public engine::Component {
 public:
  void on_enable() override { ++count; }
  int count = 0;
};

class ParkingTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    select(3, 0);
    gm_ = &add_controller();
    gauge_ = &scene().create_object("ParkingGauge").add_component<engine::Image>();
    gm_->ParkingImage.reset(gauge_);
    gauge_->set_fill_amount(0.0f);
    // The object is already active, so adding the component counts one activation; a restart by
    // the parking spot makes it two.
    thumbs_ = &scene().create_object("ThumbsUp").add_component<Activations>();
    gm_->thumbsup_.reset(thumbs_->game_object());
    horn_ = &inactive("Horn");
    gm_->horn_sound.reset(horn_);
    engine::GameObject& cam = scene().create_object("DriveCamera");
    orbit_ = &cam.add_component<rotate_>();
    orbit_->set_enabled(false);
    gm_->drive_cam.reset(&cam);
    engine::GameObject& spot = scene().create_object("ParkingSpot");
    spot.transform().set_position({0.0f, 0.0f, 20.0f});
    auto& volume = spot.add_component<engine::BoxCollider>();
    volume.size = {4.0f, 4.0f, 4.0f};
    volume.is_trigger = true;
    spot_ = &spot.add_component<parking_complete>();
  }

  // A vehicle heading for the spot at `speed` metres per second.
  engine::RigidBody& add_vehicle(const std::string& name, const std::string& tag, float speed) {
    // Kept inactive until the collider and body are filled in; the velocity is set once the body
    // is live.
    engine::GameObject& object = inactive(name);
    object.tag = tag;
    object.add_component<engine::BoxCollider>().size = {2.0f, 2.0f, 6.0f};
    auto& body = object.add_component<engine::RigidBody>();
    body.mass = 10000.0f;
    body.use_gravity = false;
    object.set_active(true);
    body.set_velocity({0.0f, 0.0f, speed});
    return body;
  }

  // Steps until the countdown is frozen by an arrival; returns the frames it took.
  int frames_until_arrival(int limit) {
    // The bus front touches the volume when its centre reaches z = 20 - 2 - 3 = 15, about half a
    // second at 30 m/s, so a limit of 120 frames leaves ample room. Without an arrival the result
    // is -1.
    for (int i = 1; i <= limit; ++i) {
      frames(1);
      if (TimeController::isGamePaused) return i;
    }
    return -1;
  }

  Game_Manager* gm_ = nullptr;
  engine::Image* gauge_ = nullptr;
  Activations* thumbs_ = nullptr;
  engine::GameObject* horn_ = nullptr;
  rotate_* orbit_ = nullptr;
  parking_complete* spot_ = nullptr;
};

TEST_F(ParkingTest, ABusArrivingAtFullSpeedStopsAtOnceAndWinsSixSecondsLater) {
  engine::RigidBody& bus = add_vehicle("Bus", "Player", 30.0f);  // 108 km/h
  LogWatch log;
  ASSERT_GT(frames_until_arrival(120), 0);
  EXPECT_TRUE(bus.is_kinematic());
  EXPECT_EQ(bus.velocity(), glm::vec3(0.0f));
  EXPECT_TRUE(horn_->active_self());
  EXPECT_EQ(thumbs_->count, 2) << "restarted";
  EXPECT_TRUE(orbit_->enabled()) << "the camera circles the bus";
  const glm::vec3 parked = bus.transform().position();
  // 359 frames are one short of six seconds at 60 per second, so the next single frame must bring
  // the win.
  frames(359);
  EXPECT_FALSE(log.has("win game"));
  EXPECT_EQ(bus.transform().position(), parked);
  frames(1);
  EXPECT_EQ(log.count("win game"), 1);
  frames(600);
  EXPECT_EQ(log.count("win game"), 1) << "staying does not complete again";
}

TEST_F(ParkingTest, OnlyThePlayerBusCounts) {
  engine::RigidBody& car = add_vehicle("TrafficCar", "car1", 30.0f);
  LogWatch log;
  // In these two seconds the car covers 60 m and passes right through the volume, which ends at z
  // = 22.
  EXPECT_EQ(frames_until_arrival(120), -1);
  EXPECT_FALSE(car.is_kinematic());
  EXPECT_EQ(spot_->pending_invokes("CompleteLevell"), 0);
  EXPECT_EQ(gauge_->fill_amount(), 0.0f);
  EXPECT_FALSE(horn_->active_self());
  EXPECT_FALSE(orbit_->enabled());
}

TEST_F(ParkingTest, TheGaugeFillsFromWhereItWasThenTheBusLosesItsBoxCollider) {
  gauge_->set_fill_amount(0.5f);
  engine::RigidBody& bus = add_vehicle("Bus", "Player", 30.0f);
  ASSERT_GT(frames_until_arrival(120), 0);
  frames(60);
  EXPECT_NEAR(gauge_->fill_amount(), 0.7f, 0.01f) << "0.2 per second while the bus stays";
  ASSERT_NE(bus.game_object()->get_component<engine::BoxCollider>(), nullptr);
  // From 0.5 the gauge needs 2.5 s, or 150 frames, to fill. These 160 frames cover that but stay
  // below the 360 of the win, so CompleteLevell is still pending.
  frames(100);
  EXPECT_EQ(gauge_->fill_amount(), 1.0f);
  EXPECT_EQ(bus.game_object()->get_component<engine::BoxCollider>(), nullptr);
  EXPECT_EQ(spot_->pending_invokes("CompleteLevell"), 1);
}

}  // namespace
