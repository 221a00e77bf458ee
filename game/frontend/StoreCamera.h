#pragma once
// The garage camera: glides to its target view point, quickly at first and
// slower as it closes in, and snaps onto it once it is all but there.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class StoreCamera : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;  // the view point; none: the camera stays
  float distance = 0.0f;                   // to the target, measured each frame

  static constexpr float kSnapDistance = 0.01f;
  static constexpr float kSnapDegrees = 0.1f;

  void update() override;
};
