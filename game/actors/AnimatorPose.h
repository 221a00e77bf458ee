#pragma once
// Swings its object between two local poses by the state of the animation
// state machine on it or its nearest ancestor: towards `position` and
// `rotation` while that machine is in `state`, back to where it started in
// any other state, taking `seconds` for the whole way: a drawbridge plank that
// swings down when the bus comes near, a lift that rises.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/component.h"

class AnimatorPose : public engine::Component {
 public:
  std::string state;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  // degrees
  float seconds = 1.0f;

  // 0 at the starting pose, 1 at the set one.
  float progress() const { return progress_; }

  void start() override;
  void update() override;

 private:
  void apply();

  glm::vec3 start_position_{0.0f};
  glm::quat start_rotation_{1, 0, 0, 0};
  float progress_ = 0.0f;
};
