#pragma once
// A parking spot. The moment the player bus touches it the bus is frozen, the
// countdown stops, the camera circles the bus while the parking gauge fills,
// and the level is completed 6 s later.
#include "engine/core/component.h"

class parking_complete : public engine::Component {
 public:
  void CompleteLevell();

  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_stay(engine::Collider& other) override;
};
