#pragma once
// The end of a route: the first time the player bus drives in, the camera
// starts circling the bus, the passengers get off, and the level completes.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class end_point : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pasngerdrop;
  engine::Ref<engine::GameObject> fadecamera;

  void droppasanger();
  void statrtplayer();
  void CompleteLevell();
  void blackcam();

  void on_trigger_enter(engine::Collider& other) override;
};
