#include "vehicle/wheel_raycaster.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace vehicle {
namespace {

struct Hit {
  btScalar fraction = 1.0f;
  btVector3 normal{0, 1, 0};
  const btCollisionObject* object = nullptr;
};

struct Segment {
  btVector3 from;
  btVector3 to;
};

// Slab test against a box centred on its pose. A segment that starts inside
// the box hits it at once, pushing straight back, so a buried wheel lifts the bus.
void hit_box(const btBoxShape& box, const btTransform& pose, const Segment& ray,
             const btCollisionObject& object, Hit& best) {
  const btTransform to_box = pose.inverse();
  const btVector3 start = to_box * ray.from;
  const btVector3 dir = to_box * ray.to - start;
  const btVector3 half = box.getHalfExtentsWithMargin();
  btScalar enter = 0.0f;
  btScalar leave = best.fraction;
  int axis = -1;
  btScalar side = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (btFabs(dir[i]) < SIMD_EPSILON) {
      if (btFabs(start[i]) > half[i]) return;
      continue;
    }
    btScalar near = (-half[i] - start[i]) / dir[i];
    btScalar far = (half[i] - start[i]) / dir[i];
    btScalar face = -1.0f;  // entering through the face on the negative side
    if (near > far) {
      std::swap(near, far);
      face = 1.0f;
    }
    if (near > enter) {
      enter = near;
      axis = i;
      side = face;
    }
    leave = std::min(leave, far);
    if (enter > leave) return;
  }
  if (axis < 0) {
    best = {0.0f, -(ray.to - ray.from).normalized(), &object};
    return;
  }
  btVector3 normal(0, 0, 0);
  normal[axis] = side;
  best = {enter, pose.getBasis() * normal, &object};
}

void hit_shape(const btCollisionShape& shape, const btTransform& pose, const Segment& ray,
               const btCollisionObject& object, Hit& best) {
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE)
    return hit_box(static_cast<const btBoxShape&>(shape), pose, ray, object, best);
  if (shape.isCompound()) {
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
      hit_shape(*compound.getChildShape(i), pose * compound.getChildTransform(i), ray, object,
                best);
    return;
  }
  btCollisionWorld::ClosestRayResultCallback single(ray.from, ray.to);
  single.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  btTransform from_pose = btTransform::getIdentity();
  btTransform to_pose = btTransform::getIdentity();
  from_pose.setOrigin(ray.from);
  to_pose.setOrigin(ray.to);
  btCollisionWorld::rayTestSingle(from_pose, to_pose, const_cast<btCollisionObject*>(&object),
                                  &shape, pose, single);
  if (single.hasHit() && single.m_closestHitFraction < best.fraction)
    best = {single.m_closestHitFraction, single.m_hitNormalWorld, &object};
}

// Every object whose bounds the ray crosses, tested one by one.
class Candidates : public btBroadphaseRayCallback {
 public:
  Candidates(const Segment& ray, const btCollisionObject& own, const btCollisionObject* skip,
             Hit& best)
      : ray_(ray), own_(own), skip_(skip), best_(best) {
    const btVector3 dir = (ray.to - ray.from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = dir.dot(ray.to - ray.from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const bool wanted = object != &own_ && object != skip_ && object->hasContactResponse() &&
                        (proxy->m_collisionFilterMask & btBroadphaseProxy::DefaultFilter) != 0;
    if (wanted)
      hit_shape(*object->getCollisionShape(), object->getWorldTransform(), ray_, *object, best_);
    return true;
  }

 private:
  const Segment& ray_;
  const btCollisionObject& own_;
  const btCollisionObject* skip_;
  Hit& best_;
};

// The broadphase leaves whose bounds meet a box. The broadphase walks its two trees one after the
// other, each depth first with the second child first, as its ray walk does: leaves a ray
// reaches come in the same order either way.
struct Leaves : btBroadphaseAabbCallback {
  explicit Leaves(std::vector<const btDbvtNode*>& found) : found(found) {}
  bool process(const btBroadphaseProxy* proxy) override {
    found.push_back(static_cast<const btDbvtProxy*>(proxy)->leaf);
    return true;
  }
  std::vector<const btDbvtNode*>& found;
};

// How far inside the gathered box a ray must stay: well past any rounding of the bounds tests.
constexpr btScalar kGatherMargin = 0.25f;

}  // namespace

void WheelRaycaster::gather(const btVector3& low, const btVector3& high) {
  gathered_ = false;
  if (!world || !dynamic_cast<btDbvtBroadphase*>(world->getBroadphase())) return;
  const btVector3 margin(kGatherMargin, kGatherMargin, kGatherMargin);
  low_ = low - margin;
  high_ = high + margin;
  leaves_.clear();
  Leaves found(leaves_);
  world->getBroadphase()->aabbTest(low_ - margin, high_ + margin, found);
  gathered_ = true;
}

bool WheelRaycaster::inside_gathered(const btVector3& from, const btVector3& to) const {
  for (int i = 0; i < 3; ++i)
    if (std::min(from[i], to[i]) < low_[i] || std::max(from[i], to[i]) > high_[i]) return false;
  return true;
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
  if (!world) return nullptr;
  const Segment ray{from, to};
  Hit best;
  Candidates candidates(ray, chassis_, skip_, best);
  if (gathered_ && inside_gathered(from, to)) {
    // The broadphase's own test of a leaf against the ray.
    for (const btDbvtNode* leaf : leaves_) {
      const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
      btScalar enter = 1.0f;
      if (btRayAabb2(from, candidates.m_rayDirectionInverse, candidates.m_signs, bounds, enter,
                     0.0f, candidates.m_lambda_max))
        candidates.process(static_cast<const btBroadphaseProxy*>(leaf->data));
    }
  } else {
    world->getBroadphase()->rayTest(from, to, candidates);
  }
  hits.push_back(best.object);
  if (!best.object) return nullptr;
  result.m_hitPointInWorld = from.lerp(to, best.fraction);
  result.m_hitNormalInWorld = best.normal.normalized();
  result.m_distFraction = best.fraction;
  return const_cast<btCollisionObject*>(best.object);
}

}  // namespace vehicle
