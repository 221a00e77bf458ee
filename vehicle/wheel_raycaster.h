#pragma once
// Internal to the vehicle: the rays under the wheels. They hit what the bus
// stands on, never the bus itself (nor its other section) nor trigger volumes. Boxes (the ground,
// roads, ramps) are hit exactly: Bullet's own convex ray test drifts by
// decimetres on a box a few hundred metres long, which would sink the bus.
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include <vector>

class btCollisionObject;
class btCollisionWorld;

namespace vehicle {

class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(const btCollisionObject& chassis, const btCollisionObject* skip)
      : chassis_(chassis), skip_(skip) {}

  btCollisionWorld* world = nullptr;
  // What each ray of the current step hit (nullptr for a miss), in casting order:
  // the vehicle casts one ray per wheel, in wheel order.
  std::vector<const btCollisionObject*> hits;

  // The object hit (the vehicle treats every ground as fixed), or nullptr.
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override;

 private:
  const btCollisionObject& chassis_;
  const btCollisionObject* skip_;
};

}  // namespace vehicle
