#pragma once
// Keeps its object over the player bus at its own height, turned to the bus's
// heading but keeping its own pitch and roll.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class moveWithbus : public engine::Component {
 public:
  void AssignPlayer();
  engine::GameObject* followed() const { return bus.get(); }

  void start() override;
  void update() override;

 private:
  engine::Ref<engine::GameObject> bus;
};
