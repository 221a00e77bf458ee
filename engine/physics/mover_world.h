#pragma once
// Internal to physics: the Bullet world of a scene, whose per-step passes walk only the bodies
// that can move (the dynamic and kinematic ones) instead of every object. A level holds hundreds
// of still colliders and triggers against a few dozen bodies.
//
// What it relies on: still objects (static colliders and triggers) stay asleep, so a step
// neither renews their bounds nor gives them an island. Bullet puts static bodies to sleep as
// they are added; PhysicsWorld does the same for triggers and wakes only bodies. Right after
// objects come or go, one step still walks them all, so each still object has the island marks
// Bullet gives it; they never change after that.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine {

class MoverWorld : public btDiscreteDynamicsWorld {
 public:
  MoverWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
             btConstraintSolver* solver, btCollisionConfiguration* config);
  ~MoverWorld() override;

  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;
  void addCollisionObject(btCollisionObject* object, int group, int mask) override;
  void removeCollisionObject(btCollisionObject* object) override;

  void updateAabbs() override;

 protected:
  void saveKinematicState(btScalar dt) override;

 private:
  class MoverIslands;
  friend class MoverIslands;

  // The bodies that can move, in the world's order (the order Bullet's own walks meet them in).
  const std::vector<btRigidBody*>& movers();
  void objects_changed();

  std::unique_ptr<MoverIslands> islands_;
  std::vector<btRigidBody*> movers_;
  bool movers_stale_ = true;
  bool full_walk_due_ = true;  // objects came or went since the last island pass
};

}  // namespace engine
