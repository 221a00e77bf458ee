#pragma once
// The Bullet world of the running scene: rigid bodies, colliders and trigger events.
//
// Each fixed step: what code moved since the last step is pushed into Bullet
// (a moved dynamic body is teleported and keeps its velocities), the world is
// stepped once by exactly the fixed step, dynamic bodies' poses are written
// back to their objects (a body on an object below another body's keeps its
// own pose), then trigger entry, stay and exit are sent.
//
// Trigger events go to the enabled components of both sides: the collider's
// own object and, when it rides on a body on an ancestor, the body's object.
// Each side receives the other side's collider. A pair counts when at least one
// of its colliders belongs to a rigid body (dynamic or kinematic) and they do
// not share one; overlap is decided by Bullet's contact test. A collider of a
// body that is part of another (RigidBody::set_part_of) counts as the first
// collider of that other body. Events of a step go out in order of (trigger
// object id, other object id).
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/frame/engine.h"
#include "engine/physics/trigger_tracker.h"

class btBroadphaseInterface;
class btCollisionObject;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider;
class RigidBody;

struct RaycastHit {
  glm::vec3 point;
  glm::vec3 normal;
  float distance;
  Collider* collider;
};

class PhysicsWorld : public System {
 public:
  static constexpr SystemSlot kSlot = SystemSlot::physics;
  PhysicsWorld();
  ~PhysicsWorld() override;

  glm::vec3 gravity() const { return {0.0f, -9.81f, 0.0f}; }

  void fixed_step(float dt) override;
  void scene_unloading() override;
  void scene_unloaded() override;

  // The Bullet world, for modules that add their own actions and constraints (the vehicle).
  btDiscreteDynamicsWorld& dynamics_world() { return *world_; }

  // The nearest solid collider on the segment; triggers are not hit, nor `ignore`'s colliders.
  std::optional<RaycastHit> raycast(glm::vec3 from, glm::vec3 to,
                                    const RigidBody* ignore = nullptr);

  // Brings what code changed since the last step (new, moved or changed colliders and
  // bodies) into Bullet. Steps and queries do it themselves.
  void refresh();

 private:
  friend class Collider;
  friend class RigidBody;

  void add(Collider& collider);
  void remove(Collider& collider);
  void forget(Collider& collider);  // leaves without trigger exits (it is being destroyed)
  void leave(Collider& collider, bool announce);
  void add(RigidBody& body);
  void remove(RigidBody& body);
  void clear();

  // Puts a collider on the list the next sync looks at: new, moved or changed.
  void queue(Collider& collider);
  void queue_all();
  void sync_colliders();
  void place(Collider& collider);
  void build_object(Collider& collider);
  void add_sensor(btCollisionObject& sensor);
  void drop_object(Collider& collider);
  void rebuild(RigidBody& body);
  void sync_body(RigidBody& body);
  void write_back();
  // New bounds for the bodies that moved, as a full bounds update would give: still objects
  // are placed when they move (place), so only the active bodies can be out of date.
  void update_body_bounds();
  RigidBody* body_for(const Collider& collider) const;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<Collider*> colliders_;  // in the order they joined
  std::vector<Collider*> queued_;     // what the next sync looks at, in any order
  std::vector<Collider*> placing_;    // scratch of sync_colliders
  unsigned long long joins_ = 0;
  std::vector<RigidBody*> bodies_;
  std::vector<btCollisionObject*> moved_bodies_;  // scratch of update_body_bounds
  TriggerTracker triggers_;
  bool unloading_ = false;
};

}  // namespace engine
