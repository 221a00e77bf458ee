#pragma once
// Keeps the minimap's top-down camera over the player bus: at its own height,
// looking straight down and turning with the bus's heading.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class miniMap : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Player;

  void AssignPlayer();

  void start() override;
  void late_update() override;
};
