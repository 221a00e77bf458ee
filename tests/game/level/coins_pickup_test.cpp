#include "game/level/Coins_pickup.h"

#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "tests/game/level/level_fixture.h"

namespace {

// A sound card whose voices play until stopped. It may outlive the test, so it shares the list.
struct ChimeCounter : engine::AudioBackend {
  std::shared_ptr<std::vector<bool>> playing;
  explicit ChimeCounter(std::shared_ptr<std::vector<bool>> p) : playing(std::move(p)) {}
  int play(engine::AudioClip&, float, bool) override {
    playing->push_back(true);
    return static_cast<int>(playing->size()) - 1;
  }
  void stop(int voice) override { (*playing)[static_cast<size_t>(voice)] = false; }
  void set_volume(int, float) override {}
  bool is_playing(int voice) const override { return (*playing)[static_cast<size_t>(voice)]; }
  void set_master_volume(float) override {}
};

class CoinsPickupTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    engine::AudioSystem::get().set_backend(std::make_unique<ChimeCounter>(sounds));
    engine::store().set_int(game::kCoinsKey, 100);
    coin = &inactive("Coin");
    coin->transform().set_position({0.0f, 1.0f, 20.0f});
    auto& zone = coin->add_component<engine::BoxCollider>();
    zone.size = {3.0f, 3.0f, 3.0f};
    zone.set_trigger(true);
    chime = &coin->add_component<engine::AudioSource>();
    chime->clip = engine::AudioClip::get("coin");
    chime->play_on_awake = false;
    pickup = &coin->add_component<Coins_pickup>();
    pickup->amount_ = 30;
    sparkle = &scene().create_object("Sparkle", coin);
    sparkle->set_active(false);
    pickup->paricles_.reset(sparkle);
    coin->set_active(true);
    coin_ref.reset(coin);
  }
  // A vehicle with two colliders, like a bus with a cab and a body, gliding along z.
  engine::GameObject& vehicle(const std::string& tag) {
    engine::GameObject& v = inactive("Vehicle");
    v.tag = tag;
    for (float z : {-2.0f, 2.0f}) {
      auto& part = v.add_component<engine::BoxCollider>();
      part.size = {2.0f, 2.0f, 3.0f};
      part.center = {0.0f, 1.0f, z};
    }
    auto& body = v.add_component<engine::RigidBody>();
    body.use_gravity = false;
    body.set_kinematic(true);
    v.set_active(true);
    return v;
  }
  void drive_through(engine::GameObject& v) {
    for (float z = 0.0f; z <= 40.0f; z += 0.5f) {
      v.transform().set_position({0.0f, 0.0f, z});
      frames(1);
    }
  }
  static int balance() { return engine::store().get_int(game::kCoinsKey); }
  // Through a reference, as the removed coin's memory is freed with it.
  bool coin_gone() const { return !coin_ref; }

  engine::GameObject* coin = nullptr;
  engine::Ref<engine::GameObject> coin_ref;
  engine::GameObject* sparkle = nullptr;
  engine::AudioSource* chime = nullptr;
  Coins_pickup* pickup = nullptr;
  std::shared_ptr<std::vector<bool>> sounds = std::make_shared<std::vector<bool>>();
  std::vector<bool>& voices = *sounds;  // every sound started, and whether it still plays
};

TEST_F(CoinsPickupTest, TheBusPaysOnceForBothItsCollidersAndTheCoinGoesATenthLater) {
  engine::GameObject& bus = vehicle("Player");
  double touched = -1.0;
  for (float z = 0.0f; z <= 40.0f && touched < 0.0; z += 0.5f) {
    bus.transform().set_position({0.0f, 0.0f, z});
    frames(1);
    if (balance() != 100) touched = engine::Time::time();
  }
  ASSERT_GT(touched, 0.0);
  EXPECT_EQ(balance(), 130);
  EXPECT_TRUE(sparkle->active_self());
  // The touch falls inside the frame's physics steps, so allow a frame either way.
  while (engine::Time::time() < touched + 0.07) frames(1);
  EXPECT_FALSE(coin_gone());
  frames(4);
  EXPECT_TRUE(coin_gone());
  // The chime started as the coin went and plays on without it.
  EXPECT_EQ(voices, std::vector<bool>{true});
  engine::GameObject* echo = scene().find("CoinChime");
  ASSERT_NE(echo, nullptr);
  voices[0] = false;  // played out
  frames(2);
  EXPECT_FALSE(scene().find("CoinChime")) << "gone once played out";
  drive_through(bus);
  EXPECT_EQ(balance(), 130);
}

TEST_F(CoinsPickupTest, ATrafficCarPassesThroughWithoutTakingIt) {
  drive_through(vehicle("car1"));
  EXPECT_EQ(balance(), 100);
  EXPECT_FALSE(coin_gone());
  EXPECT_FALSE(sparkle->active_self());
  EXPECT_TRUE(voices.empty());
}

TEST_F(CoinsPickupTest, ACoinWorthNothingStillSparklesAndGoes) {
  pickup->amount_ = 0;
  drive_through(vehicle("Player"));
  EXPECT_EQ(balance(), 100);
  EXPECT_TRUE(coin_gone());
}

TEST_F(CoinsPickupTest, CoinsSwitchedOffUntakenStaySilent) {
  coin->set_active(false);
  EXPECT_TRUE(voices.empty());
}

}  // namespace
