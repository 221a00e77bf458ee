#pragma once
// Swings the arms and legs of a low-poly passenger in step with how far it has
// moved, so it stands still when it stops and strides faster the faster it goes;
// while its animator is in the "run" state the strides are longer and the arms
// bent. The limbs are the children named ArmL, ArmR, LegL and LegR, each
// pivoting at its shoulder or hip.
#include <glm/glm.hpp>

#include "engine/core/component.h"

class RunCycle : public engine::Component {
 public:
  float stride = 1.4f;       // metres travelled per full cycle of both legs
  float walk_swing = 30.0f;  // degrees either side at walking pace
  float run_swing = 50.0f;
  float full_speed = 1.5f;  // metres per second at which the swing is full

  void start() override;
  void late_update() override;

  float phase() const { return phase_; }
  float swing() const { return swing_; }

 private:
  void pose_limb(const char* name, float degrees, float bend);
  glm::vec3 last_{0.0f};
  float phase_ = 0.0f;  // radians
  float swing_ = 0.0f;  // degrees of the current swing
};
