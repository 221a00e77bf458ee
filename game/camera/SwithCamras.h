#pragma once
// Forwards a camera switch to the player bus's Camera_Manager (the on-screen
// camera button and the camera key) and can release the bus.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class SwithCamras : public engine::Component {
 public:
  engine::Ref<engine::GameObject> current_car;

  void FindPlayer();
  void switch_Camera();
  void AgainTrue();

  void start() override;
  void update() override;
};
