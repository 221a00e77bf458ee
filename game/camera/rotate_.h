#pragma once
// The hands-off camera of every scripted moment. While enabled it freezes the
// driven bus, switches the vehicle's chase camera off and swings its own
// object around the bus about the vertical; disabled, it gives both back.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class rotate_ : public engine::Component {
 public:
  static std::shared_ptr<rotate_> instance;

  engine::Ref<engine::GameObject> target;  // the bus being circled
  float factor_ = 0.0f;                    // degrees per second, clockwise seen from above
  engine::Ref<engine::GameObject> bus;     // holder of the bus models, in garage order

  void on_enable() override;
  void update() override;
  void on_disable() override;
};
