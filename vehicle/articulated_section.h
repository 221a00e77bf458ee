#pragma once
// The rear section of an articulated bus: a child of the bus that swings about
// the joint (the bellows) and follows the front section the way a trailer
// does. Its own axle is dragged along the line to the joint, so it trails
// inside the front's path on a bend, straightens out on the straight, and
// never folds past `max_angle`. Put it on the rear section's object. The bus
// still drives as one chassis; the section's own wheels (`wheels`, placed by
// the car controller each frame) are swung with it after they are placed.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

namespace vehicle {

class ArticulatedSection : public engine::Component {
 public:
  float joint_z = 0.0f;     // the joint, along the bus in its own frame (m)
  float axle_z = -6.0f;     // the rear section's axle, in the same frame; behind the joint
  float max_angle = 55.0f;  // degrees either way
  std::vector<engine::Ref<engine::GameObject>> wheels;  // the rear section's own wheels

  // The rear section's heading less the front's, degrees (a yaw: positive turns towards +X);
  // on a right-hand bend it is negative and the tail runs on the inside.
  float angle() const { return angle_; }

  void start() override;
  void late_update() override;

 private:
  void place();
  void swing_wheels() const;

  glm::vec3 base_position_{0.0f};
  glm::quat base_rotation_{1, 0, 0, 0};
  glm::vec2 axle_{0.0f};  // where the rear axle is in the world (x, z)
  float angle_ = 0.0f;
};

}  // namespace vehicle
