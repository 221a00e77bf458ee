#pragma once
// Internal to the vehicle: the rays under the wheels. They hit what the bus
// stands on, never the bus itself (nor its other section) nor trigger volumes. Boxes (the ground,
// roads, ramps) are hit exactly: Bullet's own convex ray test drifts by
// decimetres on a box a few hundred metres long, which would sink the bus.
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <LinearMath/btVector3.h>

#include <vector>

class btCollisionObject;
class btCollisionWorld;
struct btDbvtNode;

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

  // Before a step's rays: what lies in the box they are cast in is looked up once, and each ray
  // then tries only that. The rays meet it in the order a ray through the broadphase would, so
  // the hits are the same. A ray outside the box asks the broadphase itself.
  void gather(const btVector3& low, const btVector3& high);
  // After the step: the world may change before the next one.
  void forget() { gathered_ = false; }

 private:
  bool inside_gathered(const btVector3& from, const btVector3& to) const;

  const btCollisionObject& chassis_;
  const btCollisionObject* skip_;
  bool gathered_ = false;
  btVector3 low_, high_;
  std::vector<const btDbvtNode*> leaves_;  // in the broadphase's ray order
};

}  // namespace vehicle
