#pragma once
// Spins a wheel about its own x axis. The angle per frame is fixed when the
// wheel starts (500 times that frame's time), so it keeps its pace whatever
// the frame rate or the time scale later is.
#include "engine/core/component.h"

namespace engine {
class Collider;
}

class WheelRotation final : public engine::Component {
 public:
  float speed = 0.0f;

  // A traffic car (tagged "car1") held in a zone stops its wheels; let go, it spins them again.
  static void hold_traffic_car(engine::Collider& car, bool held);

  void start() override;
  void update() override;
};
