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
// Below this speed (m/s) a tyre holds sideways as if it did not slip: the slip
// angle means nothing when the bus barely moves.
constexpr float kGripBlendSpeed = 3.0f;
// The slip angle is taken against at least this speed along the tyre (m/s).
constexpr float kSlipFloorSpeed = 1.0f;
// Rounds of the tyre solve per step: the wheels share one body, so each round
// corrects what the others did.
constexpr int kTyreRounds = 6;
// Share of the grip the anti-slip and anti-lock control hold a wheel at.
constexpr float kSlipControl = 0.9f;
// A hit that takes more than this speed (m/s) off the bus in one step rebounds.
constexpr float kBounceMinSpeed = 1.5f;
// Contacts whose normal is steeper than this are ground or roof, not something hit.
constexpr float kWallNormalUp = 0.6f;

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
  b.m_maxSuspensionForce = t.max_suspension_force;
  return b;
}

}  // namespace

// Bullet's raycast vehicle with our own tyres in place of its friction.
class RaycastChassis::Vehicle : public btRaycastVehicle {
 public:
  Vehicle(RaycastChassis& owner, btRigidBody& body, btVehicleRaycaster& raycaster)
      : btRaycastVehicle(btVehicleTuning(), &body, &raycaster), owner_(owner) {}
  void updateFriction(btScalar dt) override { owner_.apply_tyre_forces(dt); }

 private:
  RaycastChassis& owner_;
};

// One tyre on the ground for one step, in the world.
struct RaycastChassis::Contact {
  int wheel = 0;
  btVector3 at;              // where the tyre touches, relative to the body's centre
  btVector3 push_at;         // where its force acts on the body (the lean lever)
  btVector3 forward;         // along the tyre, on the ground
  btVector3 side;            // across it
  float side_limit = 0.0f;   // impulse this step
  float brake_limit = 0.0f;  // impulse this step
  float side_impulse = 0.0f;
  float brake_impulse = 0.0f;
};

class RaycastChassis::Action : public btActionInterface {
 public:
  explicit Action(RaycastChassis& owner) : owner_(owner) {}
  void updateAction(btCollisionWorld*, btScalar dt) override { owner_.step(dt); }
  void debugDraw(btIDebugDraw*) override {}

 private:
  RaycastChassis& owner_;
};

RaycastChassis::RaycastChassis(btRigidBody& body, std::function<bool()> drivable,
                               const btCollisionObject* skip)
    : body_(body),
      drivable_(std::move(drivable)),
      raycaster_(std::make_unique<WheelRaycaster>(body, skip)),
      vehicle_(std::make_unique<Vehicle>(*this, body, *raycaster_)),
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
  tyres_.emplace_back();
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

void RaycastChassis::set_wheel_grip(int wheel, float grip, float rolling_resistance) {
  Tyre& tyre = tyres_[static_cast<size_t>(wheel)];
  tyre.grip = grip;
  tyre.rolling_resistance = rolling_resistance;
}

const btCollisionObject* RaycastChassis::ground(int wheel) const {
  const auto& hits = static_cast<const WheelRaycaster&>(*raycaster_).hits;
  return static_cast<size_t>(wheel) < hits.size() ? hits[static_cast<size_t>(wheel)] : nullptr;
}

bool RaycastChassis::sliding(int wheel) const {
  return tyres_[static_cast<size_t>(wheel)].sliding;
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
  auto& raycaster = static_cast<WheelRaycaster&>(*raycaster_);
  raycaster.hits.clear();
  gather_ground(raycaster);
  vehicle_->updateVehicle(dt);
  raycaster.forget();
  apply_anti_roll(dt);
  apply_weight_lean(dt);
  apply_resistance(dt);
  apply_bounce();
}

// The box the wheel rays of this step are cast in, worked out as Bullet's vehicle casts them.
void RaycastChassis::gather_ground(WheelRaycaster& raycaster) const {
  const btTransform& chassis = body_.getCenterOfMassTransform();
  btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  btVector3 high = -low;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    const btWheelInfo& w = vehicle_->getWheelInfo(i);
    const btVector3 from = chassis(w.m_chassisConnectionPointCS);
    const btVector3 to = from + chassis.getBasis() * w.m_wheelDirectionCS *
                                    (w.getSuspensionRestLength() + w.m_wheelsRadius);
    low.setMin(from);
    low.setMin(to);
    high.setMax(from);
    high.setMax(to);
  }
  if (vehicle_->getNumWheels() > 0) raycaster.gather(low, high);
}

// The tyre forces of one step, in place of Bullet's: each tyre holds sideways up to
// what its grip and its slip angle allow, the driven ones push, the braked ones
// resist, and what goes to driving or braking leaves less for cornering.
void RaycastChassis::apply_tyre_forces(float dt) {
  std::vector<Contact> contacts;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    tyres_[static_cast<size_t>(i)].sliding = false;
    if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact)
      contacts.push_back(contact_of(i, dt));
  }
  for (int round = 0; round < kTyreRounds; ++round)
    for (Contact& c : contacts) solve_contact(c);
}

RaycastChassis::Contact RaycastChassis::contact_of(int wheel, float dt) {
  btWheelInfo& w = vehicle_->getWheelInfo(wheel);
  Tyre& tyre = tyres_[static_cast<size_t>(wheel)];
  const btVector3 normal = w.m_raycastInfo.m_contactNormalWS;
  btVector3 axle = w.m_worldTransform.getBasis().getColumn(0);
  axle -= normal * normal.dot(axle);
  axle.normalize();
  const btVector3 up = body_.getWorldTransform().getBasis().getColumn(1);

  Contact c;
  c.wheel = wheel;
  c.at = w.m_raycastInfo.m_contactPointWS - body_.getCenterOfMassPosition();
  const float lever = -tuning_.centre_of_mass_height * tuning_.roll_influence;
  c.push_at = c.at + up * (lever - c.at.dot(up));
  c.forward = axle.cross(normal);
  c.side = axle;

  const float load = std::max(0.0f, static_cast<float>(w.m_wheelsSuspensionForce));
  const float most = tyre.grip * load * dt;
  const btVector3 v = body_.getVelocityInLocalPoint(c.at);
  const float along = v.dot(c.forward);
  const float across = v.dot(c.side);
  const float slip = std::atan2(std::abs(across), std::max(std::abs(along), kSlipFloorSpeed));
  const float moving =
      std::clamp(std::sqrt(along * along + across * across) / kGripBlendSpeed, 0.0f, 1.0f);
  const float share = 1.0f + (grip_share(tuning_.tyre_curve, slip) - 1.0f) * moving;

  // Lengthways first: the bus's anti-slip and anti-lock control keep a push or a
  // brake beyond the grip just below it, so the wheel neither spins nor locks.
  float drive = w.m_engineForce * dt;
  c.brake_limit = std::max(0.0f, static_cast<float>(w.m_brake));
  float used = std::abs(drive) + c.brake_limit;
  const float held = kSlipControl * most;
  const bool slipping = used > held;
  if (slipping) {
    drive *= held / used;
    c.brake_limit *= held / used;
    used = held;
  }
  c.side_limit = std::sqrt(std::max(0.0f, most * most - used * used)) * share;
  tyre.sliding = slipping || slip > tuning_.tyre_curve.peak_slip;
  w.m_skidInfo = tyre.sliding ? tuning_.tyre_curve.slide_share : 1.0f;
  if (drive != 0.0f) body_.applyImpulse(c.forward * drive, c.push_at);
  return c;
}

// One round for one tyre: the impulse that would stop its sliding sideways and
// its braked rolling, kept within what the tyre can give this step.
void RaycastChassis::solve_contact(Contact& c) {
  const btVector3 v = body_.getVelocityInLocalPoint(c.at);
  const float side_mass =
      1.0f / body_.computeImpulseDenominator(body_.getCenterOfMassPosition() + c.push_at, c.side);
  const float side =
      std::clamp(c.side_impulse - v.dot(c.side) * side_mass, -c.side_limit, c.side_limit);
  body_.applyImpulse(c.side * (side - c.side_impulse), c.push_at);
  c.side_impulse = side;
  if (c.brake_limit <= 0.0f) return;
  const btVector3 v2 = body_.getVelocityInLocalPoint(c.at);
  const float long_mass = 1.0f / body_.computeImpulseDenominator(
                                     body_.getCenterOfMassPosition() + c.push_at, c.forward);
  const float brake =
      std::clamp(c.brake_impulse - v2.dot(c.forward) * long_mass, -c.brake_limit, c.brake_limit);
  body_.applyImpulse(c.forward * (brake - c.brake_impulse), c.push_at);
  c.brake_impulse = brake;
}

// The body's origin is on the ground, but its weight acts higher up: gravity
// leans a tilted bus further over, as it would a real one.
void RaycastChassis::apply_weight_lean(float dt) {
  if (body_.getInvMass() <= 0.0f) return;
  const float mass = 1.0f / body_.getInvMass();
  const btVector3 up = body_.getWorldTransform().getBasis().getColumn(1);
  const btVector3 lever = up * tuning_.centre_of_mass_height;
  body_.applyTorqueImpulse(lever.cross(body_.getGravity() * mass) * dt);
}

// Physics stops the bus dead against a wall or a tree; a hard hit throws it back a little.
void RaycastChassis::apply_bounce() {
  if (!world_ || body_.getInvMass() <= 0.0f || tuning_.bounce <= 0.0f) return;
  const float mass = 1.0f / body_.getInvMass();
  btDispatcher& dispatcher = *world_->getDispatcher();
  btVector3 push(0, 0, 0);
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
    const bool ours_first = manifold.getBody0() == &body_;
    if (!ours_first && manifold.getBody1() != &body_) continue;
    const btCollisionObject& other = *(ours_first ? manifold.getBody1() : manifold.getBody0());
    if (!other.hasContactResponse()) continue;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      // The normal points from the second body towards the first.
      const btVector3 normal = ours_first ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
      if (std::abs(normal.y()) > kWallNormalUp) continue;
      push += normal * point.getAppliedImpulse();
    }
  }
  if (push.length() < mass * kBounceMinSpeed) return;
  body_.applyCentralImpulse(push * tuning_.bounce);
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
  float soft_ground = 0.0f;  // the extra drag of sand and the like under the wheels
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    const btWheelInfo& w = vehicle_->getWheelInfo(i);
    if (!w.m_raycastInfo.m_isInContact) continue;
    grounded = true;
    soft_ground += tyres_[static_cast<size_t>(i)].rolling_resistance *
                   std::max(0.0f, static_cast<float>(w.m_wheelsSuspensionForce));
  }
  const float rolling =
      grounded ? tuning_.rolling_resistance * mass * kGravity + soft_ground : 0.0f;
  const float force = rolling + tuning_.air_drag * speed * speed;
  // Resistance slows the bus down but never turns it round.
  const float impulse = std::min(force * dt, mass * speed);
  body_.applyCentralImpulse(velocity * (-impulse / speed));
}

}  // namespace vehicle
