/*
 * Turns a list of wheel objects into simulated wheels on one rigid body and moves the objects
 * along with them. `gather` must run first: it fills the rest positions and the object-to-wheel
 * index that the rest relies on. `hang` then builds the chassis from those positions, and
 * `read_ground` and `place` use it without a null check, while `join` and `leave` do nothing
 * without one.
 */
#include "vehicle/wheel_set.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_glue.h"
#include "engine/physics/collider.h"
#include "vehicle/ground_surface.h"
#include "vehicle/tyre_grip.h"

namespace vehicle {
namespace {

constexpr float kGravity = 9.81f;
// Wheel objects closer than this are two tyre sets on one wheel.
constexpr float kSamePlace = 0.01f;

}  // namespace

const std::vector<glm::vec3>& WheelSet::gather(const engine::Transform& body,
                                               const WheelObjects& objects) {
  // Only rotation and position are undone, not scale, so rest positions stay in world units.
  const glm::quat to_local = glm::inverse(body.rotation());
  rests_.clear();
  // Empty entries keep -1, which matches no wheel. Objects at places A, A, B give 0, 0, 1 and two
  // rest positions.
  wheel_of_object_.assign(objects.size(), -1);
  for (size_t i = 0; i < objects.size(); ++i) {
    engine::GameObject* wheel = objects[i].get();
    if (!wheel) continue;
    const glm::vec3 rest = to_local * (wheel->transform().position() - body.position());
    auto same = std::find_if(rests_.begin(), rests_.end(), [&](const glm::vec3& r) {
      return glm::distance(r, rest) < kSamePlace;
    });
    // Taken before the push: with no match the index equals the current size, which is the slot
    // the new position gets, and the push may invalidate `same`.
    wheel_of_object_[i] = static_cast<int>(same - rests_.begin());
    if (same == rests_.end()) rests_.push_back(rest);
  }
  return rests_;
}

void WheelSet::hang(btRigidBody& body, std::function<bool()> drivable, const ChassisTuning& tuning,
                    const std::vector<bool>& steers, const btCollisionObject* skip) {
  chassis_ = std::make_unique<RaycastChassis>(body, std::move(drivable), skip);
  if (rests_.empty()) return;
  // Body mass cancels out because stiffness counts per unit of mass. Four wheels at stiffness 20
  // sag 9.81 / 80, about 0.12.
  const float sag =
      std::clamp(kGravity / (static_cast<float>(rests_.size()) * tuning.suspension_stiffness), 0.0f,
                 tuning.suspension_travel);
  // The mount sits above the rest position by the length of the loaded spring, so the settled
  // wheel comes back down to it.
  for (size_t i = 0; i < rests_.size(); ++i)
    chassis_->add_wheel(rests_[i] + glm::vec3(0.0f, tuning.suspension_rest_length - sag, 0.0f),
                        i < steers.size() && steers[i], tuning);
  chassis_->pair_axles();
}

void WheelSet::join(btDiscreteDynamicsWorld& world) {
  if (chassis_) chassis_->join(world);
}

void WheelSet::leave() {
  if (chassis_) chassis_->leave();
}

void WheelSet::read_ground(const WheelObjects& objects, const SurfaceGrip& fallback) {
  for (int i = 0; i < chassis_->wheel_count(); ++i) {
    const btCollisionObject* hit = chassis_->ground(i);
    engine::Collider* collider = hit ? engine::collider_of(*hit, 0) : nullptr;
    const GroundSurface* ground =
        collider ? collider->game_object()->get_component<GroundSurface>() : nullptr;
    const Surface surface = ground ? ground->kind() : Surface::asphalt;
    chassis_->set_wheel_grip(i, tyres_on(i, objects, fallback).on(surface),
                             ground ? ground->rolling_resistance : 0.0f);
  }
}

// The tyre set shown on a wheel: the first of its wheel objects that is shown.
const SurfaceGrip& WheelSet::tyres_on(int wheel, const WheelObjects& objects,
                                      const SurfaceGrip& fallback) const {
  for (size_t k = 0; k < objects.size() && k < wheel_of_object_.size(); ++k) {
    engine::GameObject* object = objects[k].get();
    if (wheel_of_object_[k] != wheel || !object || !object->active_in_hierarchy()) continue;
    if (const TyreGrip* grip = object->get_component_in_parent<TyreGrip>()) return *grip;
    // The first shown object decides: if it has no `TyreGrip`, later ones are not tried and the
    // fallback applies.
    break;
  }
  return fallback;
}

// Wheel poses are taken relative to the body and laid onto its object, so wheels
// stay on the bus even when code has just moved it.
void WheelSet::place(const WheelObjects& objects, const engine::Transform& body) const {
  const glm::quat body_rotation = body.rotation();
  const glm::vec3 body_position = body.position();
  for (size_t i = 0; i < objects.size() && i < wheel_of_object_.size(); ++i) {
    engine::GameObject* object = objects[i].get();
    // Hidden objects are moved too, so a tyre set is already in place when it gets shown.
    if (!object || wheel_of_object_[i] < 0) continue;
    const WheelPose pose = chassis_->wheel_pose_local(wheel_of_object_[i]);
    object->transform().set_position(body_position + body_rotation * pose.position);
    object->transform().set_rotation(body_rotation * pose.rotation);
  }
}

}  // namespace vehicle
