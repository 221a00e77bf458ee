#include "vehicle/raycast_chassis.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "vehicle/wheel_raycaster.h"

namespace vehicle {
namespace {

constexpr float kGravity = 9.81f;
// Wheels closer than this along the body share an axle.
constexpr float kAxleTolerance = 0.1f;
// Below this speed (m/s) the resistances are left to the brakes, which hold the bus still.
constexpr float kResistanceMinSpeed = 0.05f;

btVector3 to_bt(glm::vec3 v) {
  return {v.x, v.y, v.z};
}
glm::vec3 to_glm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}

btRaycastVehicle::btVehicleTuning bullet_tuning(const ChassisTuning& t) {
  btRaycastVehicle::btVehicleTuning b;
  b.m_suspensionStiffness = t.suspension_stiffness;
  b.m_suspensionCompression = t.damping_compression;
  b.m_suspensionDamping = t.damping_relaxation;
  b.m_maxSuspensionTravelCm = t.suspension_travel * 100.0f;
  b.m_frictionSlip = t.friction_slip;
  b.m_maxSuspensionForce = t.max_suspension_force;
  return b;
}

}  // namespace

class RaycastChassis::Action : public btActionInterface {
 public:
  explicit Action(RaycastChassis& owner) : owner_(owner) {}
  void updateAction(btCollisionWorld*, btScalar dt) override { owner_.step(dt); }
  void debugDraw(btIDebugDraw*) override {}

 private:
  RaycastChassis& owner_;
};

RaycastChassis::RaycastChassis(btRigidBody& body, std::function<bool()> drivable)
    : body_(body),
      drivable_(std::move(drivable)),
      raycaster_(std::make_unique<WheelRaycaster>(body)),
      vehicle_(std::make_unique<btRaycastVehicle>(btRaycastVehicle::btVehicleTuning(), &body,
                                                  raycaster_.get())),
      action_(std::make_unique<Action>(*this)) {
  // Our axes: x right, y up, z forward.
  vehicle_->setCoordinateSystem(0, 1, 2);
}

RaycastChassis::~RaycastChassis() {
  leave();
}

void RaycastChassis::join(btDiscreteDynamicsWorld& world) {
  if (world_ == &world) return;
  leave();
  world_ = &world;
  static_cast<WheelRaycaster&>(*raycaster_).world = &world;
  world.addAction(action_.get());
}

void RaycastChassis::leave() {
  if (!world_) return;
  world_->removeAction(action_.get());
  static_cast<WheelRaycaster&>(*raycaster_).world = nullptr;
  world_ = nullptr;
}

int RaycastChassis::add_wheel(glm::vec3 hard_point, bool steers, const ChassisTuning& tuning) {
  tuning_ = tuning;
  // With the axle along -x, a wheel's rest basis is the body's own.
  vehicle_->addWheel(to_bt(hard_point), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                     tuning.suspension_rest_length, tuning.wheel_radius, bullet_tuning(tuning),
                     steers);
  return vehicle_->getNumWheels() - 1;
}

void RaycastChassis::pair_axles() {
  axles_.clear();
  const int n = vehicle_->getNumWheels();
  for (int left = 0; left < n; ++left) {
    const btVector3& a = vehicle_->getWheelInfo(left).m_chassisConnectionPointCS;
    if (a.x() >= 0.0f) continue;
    for (int right = 0; right < n; ++right) {
      const btVector3& b = vehicle_->getWheelInfo(right).m_chassisConnectionPointCS;
      if (b.x() > 0.0f && std::abs(a.z() - b.z()) < kAxleTolerance) {
        axles_.emplace_back(left, right);
        break;
      }
    }
  }
}

int RaycastChassis::wheel_count() const {
  return vehicle_->getNumWheels();
}

void RaycastChassis::set_wheel(int wheel, float steer, float drive_force, float brake_impulse) {
  vehicle_->setSteeringValue(steer, wheel);
  vehicle_->applyEngineForce(drive_force, wheel);
  vehicle_->setBrake(brake_impulse, wheel);
}

// Worked out from the wheel's state rather than by Bullet's wheel transform,
// which would also clear the contact the last step found.
WheelPose RaycastChassis::wheel_pose_local(int wheel) const {
  const btWheelInfo& w = vehicle_->getWheelInfo(wheel);
  const glm::vec3 position = to_glm(w.m_chassisConnectionPointCS) +
                             to_glm(w.m_wheelDirectionCS) * w.m_raycastInfo.m_suspensionLength;
  // Steered about the body's up axis, rolled about its own axle (x, as the axle points along -x).
  const glm::quat rotation = glm::angleAxis(w.m_steering, glm::vec3(0, 1, 0)) *
                             glm::angleAxis(w.m_rotation, glm::vec3(1, 0, 0));
  return {position, rotation};
}

bool RaycastChassis::in_contact(int wheel) const {
  return vehicle_->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

void RaycastChassis::step(float dt) {
  if (!drivable_() || body_.isStaticOrKinematicObject() || !body_.isInWorld()) return;
  // A sleeping body would ignore the wheel impulses, so a car never sleeps.
  if (body_.getActivationState() != DISABLE_DEACTIVATION)
    body_.forceActivationState(DISABLE_DEACTIVATION);
  apply_tuning();
  vehicle_->updateVehicle(dt);
  apply_anti_roll(dt);
  apply_resistance(dt);
}

void RaycastChassis::apply_tuning() {
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    btWheelInfo& w = vehicle_->getWheelInfo(i);
    w.m_wheelsRadius = tuning_.wheel_radius;
    w.m_suspensionRestLength1 = tuning_.suspension_rest_length;
    w.m_maxSuspensionTravelCm = tuning_.suspension_travel * 100.0f;
    w.m_suspensionStiffness = tuning_.suspension_stiffness;
    w.m_wheelsDampingCompression = tuning_.damping_compression;
    w.m_wheelsDampingRelaxation = tuning_.damping_relaxation;
    w.m_maxSuspensionForce = tuning_.max_suspension_force;
    w.m_frictionSlip = tuning_.friction_slip;
    w.m_rollInfluence = tuning_.roll_influence;
  }
}

// Pushes the more compressed side of each axle up and the other down, as a bar
// across the axle would, so the tall body leans less in turns.
void RaycastChassis::apply_anti_roll(float dt) {
  const float mass = body_.getInvMass() > 0.0f ? 1.0f / body_.getInvMass() : 0.0f;
  const btVector3 up = body_.getWorldTransform().getBasis().getColumn(1);
  const btVector3 center = body_.getCenterOfMassPosition();
  for (const auto& [left, right] : axles_) {
    const btWheelInfo& l = vehicle_->getWheelInfo(left);
    const btWheelInfo& r = vehicle_->getWheelInfo(right);
    if (!l.m_raycastInfo.m_isInContact && !r.m_raycastInfo.m_isInContact) continue;
    const float rest = l.getSuspensionRestLength();
    const float travel = l.m_maxSuspensionTravelCm * 0.01f;
    const float compress_l =
        l.m_raycastInfo.m_isInContact ? rest - l.m_raycastInfo.m_suspensionLength : -travel;
    const float compress_r =
        r.m_raycastInfo.m_isInContact ? rest - r.m_raycastInfo.m_suspensionLength : -travel;
    const btVector3 impulse = up * (tuning_.anti_roll * mass * (compress_l - compress_r) * dt);
    body_.applyImpulse(impulse, l.m_raycastInfo.m_hardPointWS - center);
    body_.applyImpulse(-impulse, r.m_raycastInfo.m_hardPointWS - center);
  }
}

void RaycastChassis::apply_resistance(float dt) {
  // Along the ground only: the suspension's own push is no motion to resist.
  const btVector3 up = body_.getWorldTransform().getBasis().getColumn(1);
  btVector3 velocity = body_.getLinearVelocity();
  velocity -= up * velocity.dot(up);
  const float speed = velocity.length();
  if (speed < kResistanceMinSpeed || body_.getInvMass() <= 0.0f) return;
  const float mass = 1.0f / body_.getInvMass();
  bool grounded = false;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    grounded = grounded || vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
  const float rolling = grounded ? tuning_.rolling_resistance * mass * kGravity : 0.0f;
  const float force = rolling + tuning_.air_drag * speed * speed;
  // Resistance slows the bus down but never turns it round.
  const float impulse = std::min(force * dt, mass * speed);
  body_.applyCentralImpulse(velocity * (-impulse / speed));
}

}  // namespace vehicle
