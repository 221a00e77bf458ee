#pragma once
// A coin along the route. When the player bus drives through it, its amount is
// added to the coin balance at once, its effect restarts and the coin goes a
// tenth of a second later, chiming as it goes.
//
// CoinChime: the chime of a taken coin, on an object of its own that outlives
// the coin and goes when the chime has played out.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class Coins_pickup : public engine::Component {
 public:
  int amount_ = 0;
  engine::Ref<engine::GameObject> paricles_;

  void remove_coin();

  void on_trigger_enter(engine::Collider& other) override;
  void on_disable() override;

 private:
  bool taken_ = false;
};

class CoinChime : public engine::Component {
 public:
  void update() override;
};
