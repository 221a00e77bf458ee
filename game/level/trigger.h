#pragma once
// A road zone: swaps the registered bus's tyres on water and dry ground, and
// holds the wheels of traffic cars (tagged "car1") still while they stand in it.
#include "engine/core/component.h"

class trigger : public engine::Component {
 public:
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_stay(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;
};
