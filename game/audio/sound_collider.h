#pragma once
// A sound zone along a route. When the player bus drives in it plays its
// direction prompt, switches the driving cameras, starts an animation and
// raises or lowers the chase camera, as its flags say; when the bus leaves it
// stops the animation again. Anything else passes through unnoticed.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

class sound_collider : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::AudioClip>> sounds;  // "forward", "left", "right"
  bool left_ = false;
  bool right_ = false;
  bool forward = false;
  bool camera_switch = false;
  bool reset_cam = false;
  bool anim_trigger = false;
  bool cam_height_set = false;
  bool cam_hight_reset = false;
  engine::Ref<engine::GameObject> animation_object;
  engine::Ref<engine::AudioSource> audio_;

  void on_enable() override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

 private:
  void prompt(size_t clip);
  void switch_camera(int number);
  void set_animation(bool enabled);
  void raise_chase_camera(float metres);
};
