#pragma once
// Circles its object around a bus about the world's up axis at a steady rate.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class look_arround : public engine::Component {
 public:
  engine::Ref<engine::GameObject> bus;
  float value_ = 0.0f;  // degrees per second

  void update() override;
};
