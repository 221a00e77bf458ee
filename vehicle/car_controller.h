#pragma once
// The bus's driving controller: what the game reads (speed) and sets (fuel
// input) on it. The active car is the one enabled last.
#include <memory>

#include "engine/core/component.h"

namespace vehicle {

class CarController : public engine::Component {
 public:
  // 1 lets the engine run, 0 starves it.
  float fuel_input = 1.0f;

  // Current speed in km/h (forward or reverse, always >= 0).
  float speed() const { return speed_kmh_; }
  void set_speed_for_testing(float kmh) { speed_kmh_ = kmh; }

  static CarController* active();

  void on_enable() override;

 protected:
  float speed_kmh_ = 0.0f;

 private:
  static std::weak_ptr<engine::Component>& active_slot();
};

}  // namespace vehicle
