#pragma once
// A zone where traffic cars (tagged "car1") stand with still wheels; they
// spin them again when they leave.
#include "engine/core/component.h"

class BackTrigger : public engine::Component {
 public:
  void on_trigger_stay(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;
};
