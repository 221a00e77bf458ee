#pragma once
// A third-person follow rig for a vehicle. After every frame's updates it
// places itself behind (or in front of) its target at a fixed distance and
// height, looks at it and tilts down by a small pitch, turning with the target
// through an exponential rotation damping. With orbiting on, drags on the
// registered CameraDrag area swing the view around the target, smoothed and
// limited vertically. The field of view eases toward a normal or sprint value.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/ui/pointer_event.h"

namespace engine {
class GameObject;
}

class CustomCamera : public engine::Component {
 public:
  bool isOrbital = false;
  engine::Ref<engine::GameObject> playerCar;
  engine::Ref<engine::Camera> thisCam;
  int direction = -1;  // 1: seen from the target's front; anything else: from behind
  float TPSDistance = 6.0f;
  float TPSHeight = 2.0f;
  float TPSRotationDamping = 5.0f;
  float TPSYawAngle = 0.0f;  // turn about the rig's own forward axis after the look-at
  float TPSPitchAngle = 7.0f;
  float TPSOffsetX = 0.0f;
  float TPSOffsetY = 0.5f;
  float targetFieldOfView = 60.0f;
  float normalFOV = 50.0f;
  float SprintFOV = 80.0f;
  float orbitX = 0.0f;
  float orbitY = 0.0f;
  float minOrbitY = -20.0f;
  float maxOrbitY = 80.0f;
  float orbitXSpeed = 50.0f;  // degrees per 1000 pixels of drag
  float orbitYSpeed = 50.0f;
  float orbitSmooth = 10.0f;
  // While there is no target, the active object with this tag becomes it (the
  // driven bus is "Player"); empty: the target comes from playerCar alone.
  std::string target_tag;

  void SetSprintFOV(bool sprint);
  void RemoveTarget();
  void OnDrag(const engine::PointerEvent& event);

  glm::quat orbit_rotation() const { return orbitRotation; }
  glm::vec3 target_position() const { return targetPosition; }

  void awake() override;
  void update() override;
  void late_update() override;

 private:
  bool find_target();
  void rest();
  void follow(float dt);
  void orbit(float dt);

  glm::quat orbitRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat wantedRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 targetPosition{0.0f};
  bool following_ = false;  // a target was seen last frame
};
