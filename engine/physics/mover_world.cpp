/*
 * Replaces Bullet's walks over its whole object list with walks over a cached list of the bodies
 * that can move. Adding or removing an object marks that list stale and asks for one full island
 * pass. In a step, updateActivationState numbers the dynamic bodies and joins those in contact,
 * and storeIslandActivationState then writes the resulting islands back, so both must meet the
 * bodies in the same order.
 */
#include "engine/physics/mover_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <utility>

namespace engine {

// Bullet's island passes with the still objects left out: they would only be told again that
// they belong to no island.
class MoverWorld::MoverIslands : public btSimulationIslandManager {
 public:
  explicit MoverIslands(MoverWorld& world) : world_(world) {}

  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    // The flag is read but left set: storeIslandActivationState runs later in the same step, must
    // take the same path, and clears it.
    if (world_.full_walk_due_)
      return btSimulationIslandManager::updateActivationState(world, dispatcher);
    int index = 0;
    for (btRigidBody* body : world_.movers()) {
      // Kinematic bodies get no number: dynamic, kinematic, dynamic yields 0, none, 1, and a
      // union-find of 2 elements.
      if (!body->isStaticOrKinematicObject()) body->setIslandTag(index++);
      body->setCompanionId(-1);
      body->setHitFraction(1.0f);
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
  }

  void storeIslandActivationState(btCollisionWorld* world) override {
    if (std::exchange(world_.full_walk_due_, false))
      return btSimulationIslandManager::storeIslandActivationState(world);
    int index = 0;
    for (btRigidBody* body : world_.movers()) {
      if (body->isStaticOrKinematicObject()) {
        body->setIslandTag(-1);
        body->setCompanionId(-2);
        continue;
      }
      body->setIslandTag(getUnionFind().find(index));
      // Bullet's island building reads m_sz as an index into the world's object array, so a
      // position in movers_ would pick the wrong object.
      getUnionFind().getElement(index).m_sz = body->getWorldArrayIndex();
      body->setCompanionId(-1);
      ++index;
    }
  }

 private:
  MoverWorld& world_;
};

MoverWorld::MoverWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                       btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config),
      islands_(std::make_unique<MoverIslands>(*this)) {
  // Bullet made its own island manager the way it frees it.
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  // The base class must not free this one: islands_ owns it and is gone before the base destructor
  // runs.
  m_islandManager = islands_.get();
  m_ownsIslandManager = false;
}

MoverWorld::~MoverWorld() = default;

void MoverWorld::addRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::addRigidBody(body);
  objects_changed();
}

void MoverWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  objects_changed();
}

void MoverWorld::removeRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::removeRigidBody(body);
  objects_changed();
}

void MoverWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
  objects_changed();
}

void MoverWorld::removeCollisionObject(btCollisionObject* object) {
  btDiscreteDynamicsWorld::removeCollisionObject(object);
  objects_changed();
}

void MoverWorld::objects_changed() {
  movers_stale_ = true;
  full_walk_due_ = true;
}

// Removing an object moves the last one into its place, so the order is found again then.
const std::vector<btRigidBody*>& MoverWorld::movers() {
  if (!std::exchange(movers_stale_, false)) return movers_;
  movers_.clear();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    movers_.push_back(m_nonStaticRigidBodies[i]);
  // With A, B, C, D at 0 to 3, removing B puts D at 1, so the walk must go A, D, C.
  std::sort(movers_.begin(), movers_.end(), [](const btRigidBody* a, const btRigidBody* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
  });
  return movers_;
}

void MoverWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs) return btDiscreteDynamicsWorld::updateAabbs();
  for (btRigidBody* body : movers())
    if (body->isActive()) updateSingleAabb(body);
}

// Bullet derives a kinematic body's velocity from the pose saved here.
void MoverWorld::saveKinematicState(btScalar dt) {
  for (btRigidBody* body : movers())
    if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(dt);
}

}  // namespace engine
