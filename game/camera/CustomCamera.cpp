/*
 * Moves a camera rig in two phases per frame. update finds the target, resets the view when one is
 * newly found and eases the field of view; late_update then places the rig from the target's pose
 * and afterwards advances the orbit. Drags arrive through OnDrag, which only changes the orbitX
 * and orbitY angles; orbit turns them into a smoothed rotation that follow uses on the next frame.
 */
#include "game/camera/CustomCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"
#include "game/camera/CameraDrag.h"

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr float kFovEaseRate = 5.0f;
constexpr double kUndampedSeconds = 1.0;

float lerp_clamped(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Linear blend along the shorter arc, rescaled to unit length.
glm::quat lerp_rotation(glm::quat a, glm::quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // q and -q are the same rotation, so flipping one when the dot product is negative makes the
  // blend take the shorter way round.
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(a * (1.0f - t) + b * t);
}

glm::quat turn_about_up(float degrees) {
  return glm::angleAxis(glm::radians(degrees), kUp);
}

}  // namespace

void CustomCamera::awake() {
  // A camera assigned beforehand wins; otherwise the first one found on the object or its children
  // is used.
  if (thisCam) return;
  auto cameras = game_object()->get_components_in_children<engine::Camera>(true);
  if (!cameras.empty()) thisCam.reset(cameras.front());
}

void CustomCamera::SetSprintFOV(bool sprint) {
  targetFieldOfView = sprint ? SprintFOV : normalFOV;
}

// Clearing the tag matters as much as dropping the target: with the tag left in place, find_target
// would pick the same object up again on the next update.
void CustomCamera::RemoveTarget() {
  transform().set_parent(nullptr, true);
  playerCar.reset();
  target_tag.clear();
}

bool CustomCamera::find_target() {
  // Searches by tag only while there is no target, so a target already held is not replaced by
  // another object with the tag.
  if (!playerCar && !target_tag.empty())
    playerCar.reset(game_object()->scene().find_with_tag(target_tag));
  return static_cast<bool>(playerCar);
}

void CustomCamera::OnDrag(const engine::PointerEvent& event) {
  const CameraDrag* area = CameraDrag::instance.get();
  // Tests the registered area, not the one that sent the event; without a registered area, drags
  // are ignored.
  if (!area || !area->moving) return;
  // At the default speed of 50, a drag of 100 pixels turns the orbit by 5 degrees. The vertical
  // angle is subtracted, so a positive delta.y lowers it.
  orbitX += event.delta.x * orbitXSpeed / 1000.0f;
  orbitY -= event.delta.y * orbitYSpeed / 1000.0f;
}

// A newly found target starts from a straight view: no orbit, the camera
// centred on the rig, perspective at the normal field of view.
void CustomCamera::rest() {
  orbitX = orbitY = 0.0f;
  orbitRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  targetFieldOfView = normalFOV;
  engine::Camera* cam = thisCam.get();
  if (!cam) return;
  cam->orthographic = false;
  // When the camera sits on the rig's own object, clearing its local pose would move the rig
  // itself.
  if (cam->game_object() == game_object()) return;
  cam->transform().set_local_position(glm::vec3(0.0f));
  cam->transform().set_local_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void CustomCamera::update() {
  if (!find_target()) {
    // Forgetting the old target here makes rest run again when the next one is found.
    following_ = false;
    return;
  }
  if (!following_) rest();
  following_ = true;
  if (engine::Camera* cam = thisCam.get())
    cam->fov = lerp_clamped(cam->fov, targetFieldOfView, kFovEaseRate * engine::Time::delta_time());
}

void CustomCamera::late_update() {
  const float dt = engine::Time::delta_time();
  engine::GameObject* target = playerCar.get();
  if (target && target->active_in_hierarchy()) follow(dt);
  // Orbit smoothing runs even without an active target, so the angles stay limited.
  if (isOrbital) orbit(dt);
}

void CustomCamera::follow(float dt) {
  const engine::Transform& target = playerCar->transform();
  // The two turns add up: direction 1 gives 0 + 180, which looks at the target's front, while
  // other values give 180 + 180, a full turn, leaving the rig behind it.
  const float a = direction == 1 ? 0.0f : 180.0f;
  wantedRotation = target.rotation() * turn_about_up(a) * turn_about_up(180.0f);
  // During the first second the rig takes the wanted rotation at once instead of swinging in from
  // its initial one.
  if (engine::Time::time() > kUndampedSeconds)
    currentRotation =
        lerp_rotation(currentRotation, wantedRotation, 1.0f - std::exp(-TPSRotationDamping * dt));
  else
    currentRotation = wantedRotation;
  const glm::quat r = currentRotation * orbitRotation;
  targetPosition = target.position() - (r * kForward) * TPSDistance + kUp * TPSHeight;

  engine::Transform& rig = transform();
  rig.set_position(targetPosition);
  rig.look_at(target.position(), kUp);
  // Shifts along the rig's own axes after the look-at, so the target moves off the centre of the
  // view instead of being aimed at again.
  rig.set_position(rig.position() + rig.right() * TPSOffsetX + rig.up() * TPSOffsetY);
  // The factor stays near 1 at normal frame times: 0.02 s gives 0.995, so 7 degrees becomes about
  // 6.97.
  const float pitch = TPSPitchAngle * lerp_clamped(1.0f, 0.75f, dt);
  // Multiplying on the right applies pitch and roll in the rig's own axes, on top of the look-at.
  rig.set_rotation(rig.rotation() * engine::euler_degrees_to_quat({pitch, 0.0f, TPSYawAngle}));
}

void CustomCamera::orbit(float dt) {
  orbitY = std::clamp(orbitY, minOrbitY, maxOrbitY);
  float x = orbitX;
  bool wrapped = false;
  // Takes off one full turn, so 370 becomes 10. The orientation is the same, and the shorter-arc
  // blend keeps the view from spinning back.
  if (x < -360.0f) {
    x += 360.0f;
    wrapped = true;
  }
  if (x > 360.0f) {
    x -= 360.0f;
    wrapped = true;
  }
  if (wrapped) orbitX = x;
  orbitRotation = lerp_rotation(orbitRotation, engine::euler_degrees_to_quat({orbitY, x, 0.0f}),
                                orbitSmooth * dt);
}

REGISTER_COMPONENT(CustomCamera, "CustomCamera") {
  t.field("isOrbital", &CustomCamera::isOrbital)
      .field("playerCar", &CustomCamera::playerCar)
      .field("thisCam", &CustomCamera::thisCam)
      .field("direction", &CustomCamera::direction)
      .field("TPSDistance", &CustomCamera::TPSDistance)
      .field("TPSHeight", &CustomCamera::TPSHeight)
      .field("TPSRotationDamping", &CustomCamera::TPSRotationDamping)
      .field("TPSYawAngle", &CustomCamera::TPSYawAngle)
      .field("TPSPitchAngle", &CustomCamera::TPSPitchAngle)
      .field("TPSOffsetX", &CustomCamera::TPSOffsetX)
      .field("TPSOffsetY", &CustomCamera::TPSOffsetY)
      .field("targetFieldOfView", &CustomCamera::targetFieldOfView)
      .field("normalFOV", &CustomCamera::normalFOV)
      .field("SprintFOV", &CustomCamera::SprintFOV)
      .field("orbitX", &CustomCamera::orbitX)
      .field("orbitY", &CustomCamera::orbitY)
      .field("minOrbitY", &CustomCamera::minOrbitY)
      .field("maxOrbitY", &CustomCamera::maxOrbitY)
      .field("orbitXSpeed", &CustomCamera::orbitXSpeed)
      .field("orbitYSpeed", &CustomCamera::orbitYSpeed)
      .field("orbitSmooth", &CustomCamera::orbitSmooth)
      .field("target_tag", &CustomCamera::target_tag)
      .method("SetSprintFOV", &CustomCamera::SetSprintFOV)
      .method("RemoveTarget", &CustomCamera::RemoveTarget);
}
