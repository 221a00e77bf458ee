#pragma once
// On the player bus: cycles which of the bus's cameras is enabled, and makes
// the glass of the city bus and the coach see-through while camera 1 (the
// cabin view) is on.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"

namespace engine {
class GameObject;
}

class Camera_Manager : public engine::Component {
 public:
  static std::shared_ptr<Camera_Manager> instance;
  static int camera_NO;  // index of the camera the next switch enables

  std::vector<engine::Ref<engine::Camera>> player_Cameras;

  void switch_camera();
  void Get_MainCamera();
  void bridge_cam_on();
  void bridge_cam_off();

  engine::GameObject* glass() const { return PlayerG.get(); }

  void on_enable() override;
  void start() override;

 private:
  void set_slot(size_t slot);
  void enable_chosen();
  void update_glass() const;

  engine::Ref<engine::GameObject> PlayerG;
};
