#pragma once
// The bus's chase camera, on the driving camera object. Before its first frame
// it registers itself, takes the active object tagged "Player" as its target
// and lets the game's set-up callback adjust it (the game copies the driven
// bus's own chase distance and height). After every frame's
// updates it glides to its place behind and above the target and looks at it.
//
// Game code raises or lowers `height` and switches the component off while a
// scripted camera takes over; switched on again, it glides back. next_view
// steps through `view_scales`, pulling the chase out and back in.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

namespace vehicle {

class CarCamera : public engine::Component {
 public:
  // The camera that started last.
  static std::shared_ptr<CarCamera> instance;
  // Called on every camera before its first frame, once it has its target.
  using SetUp = std::function<void(CarCamera&)>;
  static void set_set_up(SetUp set_up);

  engine::Ref<engine::GameObject> target;
  float distance = 12.0f;     // behind the target, metres
  float height = 5.0f;        // above the target, metres
  float look_height = 1.5f;   // the point looked at, above the target's origin
  float follow_speed = 5.0f;  // how quickly it closes on its place (per second)
  float turn_speed = 3.0f;    // how quickly it swings round behind the target (per second)
  std::vector<float> view_scales{1.0f, 1.6f};
  int view = 0;  // index into view_scales

  // Moves to its place at once, without gliding.
  void snap();
  void next_view();

  void start() override;
  void late_update() override;

 private:
  bool find_target();
  float view_scale() const;
  glm::vec3 place() const;
  void look();

  float yaw_ = 0.0f;  // heading it follows, radians about the up axis
  bool placed_ = false;
};

}  // namespace vehicle
