#pragma once
// Internal to the vehicle: the wheels under one rigid body of a bus (the
// whole bus, or one section of an articulated one) and the objects that show
// them. Wheel objects in the same place share one wheel, so a second tyre set
// (shown on water) rolls with the first. The grip of each wheel comes from the
// tyre set shown on it (its `TyreGrip`, else the fallback tyres) on the ground
// under it (its `GroundSurface`, else asphalt).
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "vehicle/raycast_chassis.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace vehicle {

using WheelObjects = std::vector<engine::Ref<engine::GameObject>>;

class WheelSet {
 public:
  // The distinct wheels among `objects`, where they stand now in `body`'s frame.
  // Returns their rest positions, one per wheel, in the order they were found.
  const std::vector<glm::vec3>& gather(const engine::Transform& body, const WheelObjects& objects);

  // Makes the wheels under the body, each hung so that under the body's weight it sits at its
  // rest position; `steers` says which of them steer. `skip` is what the rays never hit
  // besides the body itself (the other section of an articulated bus).
  void hang(btRigidBody& body, std::function<bool()> drivable, const ChassisTuning& tuning,
            const std::vector<bool>& steers, const btCollisionObject* skip = nullptr);

  bool built() const { return chassis_ != nullptr; }
  void reset() { chassis_.reset(); }
  RaycastChassis& chassis() { return *chassis_; }
  const RaycastChassis* chassis_or_null() const { return chassis_.get(); }
  int count() const { return static_cast<int>(rests_.size()); }

  void join(btDiscreteDynamicsWorld& world);
  void leave();

  // Each wheel's grip for the coming step, from what it stood on in the last one.
  void read_ground(const WheelObjects& objects, const SurfaceGrip& fallback);
  // Lays the simulated wheels onto their objects, relative to the body's object.
  void place(const WheelObjects& objects, const engine::Transform& body) const;

 private:
  const SurfaceGrip& tyres_on(int wheel, const WheelObjects& objects,
                              const SurfaceGrip& fallback) const;

  std::vector<glm::vec3> rests_;
  std::vector<int> wheel_of_object_;  // per entry of the objects
  std::unique_ptr<RaycastChassis> chassis_;
};

}  // namespace vehicle
