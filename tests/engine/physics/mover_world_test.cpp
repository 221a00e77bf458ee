#include "engine/physics/mover_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

// One Bullet world with its parts, and a pile of boxes: a static floor and posts, crates that
// fall and push each other, a kinematic slab sweeping through them, and a sleeping sensor.
template <class World>
struct Pile {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape floor_shape{btVector3(20, 0.5f, 20)};
  btBoxShape box_shape{btVector3(0.5f, 0.5f, 0.5f)};
  btCollisionObject sensor;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  Pile() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    add(0, &floor_shape, btVector3(0, -0.5f, 0));
    for (int i = 0; i < 12; ++i) add(0, &box_shape, btVector3(i * 1.5f - 8, 0.5f, -3));
    for (int i = 0; i < 10; ++i) add(1, &box_shape, btVector3(i * 0.6f - 3, 1 + i * 1.1f, i % 3));
    btRigidBody& slab = add(0, &box_shape, btVector3(-6, 0.5f, 0));
    // Kinematic as RigidBody makes it: not static any more, so it counts among the movers.
    slab.setCollisionFlags((slab.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
    slab.setActivationState(DISABLE_DEACTIVATION);
    world.removeRigidBody(&slab);
    world.addRigidBody(&slab);
    sensor.setCollisionShape(&box_shape);
    world.addCollisionObject(&sensor, btBroadphaseProxy::SensorTrigger, 0);
    sensor.setActivationState(ISLAND_SLEEPING);
  }
  ~Pile() {
    world.removeCollisionObject(&sensor);
    for (auto& body : bodies)
      if (body->isInWorld()) world.removeRigidBody(body.get());
  }

  btRigidBody& add(float mass, btCollisionShape* shape, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return *bodies.back();
  }

  void step(int n) {
    btRigidBody& slab = *bodies[23];
    btTransform pose = slab.getWorldTransform();
    pose.getOrigin() += btVector3(0.05f, 0, 0);
    slab.setWorldTransform(pose);
    world.stepSimulation(1.0f / 60.0f, 0);
    // Objects going mid-run reorder the world's array: a post, then a falling crate.
    if (n == 40) world.removeRigidBody(bodies[5].get());
    if (n == 80) world.removeRigidBody(bodies[15].get());
  }

  std::vector<float> poses() const {
    std::vector<float> out;
    for (const auto& body : bodies) {
      const btTransform& t = body->getWorldTransform();
      for (int i = 0; i < 3; ++i) out.push_back(t.getOrigin()[i]);
      const btQuaternion q = t.getRotation();
      for (int i = 0; i < 4; ++i) out.push_back(q[i]);
      out.push_back(static_cast<float>(body->getActivationState()));
      out.push_back(static_cast<float>(body->getIslandTag()));
    }
    return out;
  }
};

TEST(MoverWorld, StepsExactlyAsBulletsOwnWorld) {
  Pile<btDiscreteDynamicsWorld> plain;
  Pile<MoverWorld> movers;
  for (int n = 0; n < 240; ++n) {
    plain.step(n);
    movers.step(n);
    ASSERT_EQ(plain.poses(), movers.poses()) << "step " << n;
  }
  EXPECT_LT(plain.bodies[14]->getWorldTransform().getOrigin().y(), 2.0f);  // the crates fell
}

}  // namespace
}  // namespace engine
