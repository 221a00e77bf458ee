#include "vehicle/wheel_raycaster.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vehicle {
namespace {

// Ground made of many overlapping boxes: slabs whose tops are level with each other, so a ray
// down meets two of them at the very same fraction and the order they are tried in decides
// which one it stands on, and a few raised kerbs.
struct Ground {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  btBoxShape slab{btVector3(3, 0.5f, 3)};
  btBoxShape kerb{btVector3(0.2f, 0.6f, 2)};
  btBoxShape chassis_shape{btVector3(1, 0.5f, 3)};
  btCollisionObject chassis;
  std::vector<std::unique_ptr<btCollisionObject>> pieces;

  Ground() {
    for (int x = 0; x < 6; ++x)
      for (int z = 0; z < 6; ++z) add(slab, btVector3(x * 2.5f, -0.5f, z * 2.5f));
    for (int i = 0; i < 5; ++i) add(kerb, btVector3(i * 3.1f + 0.7f, -0.2f, i * 2.3f));
    chassis.setCollisionShape(&chassis_shape);
    chassis.getWorldTransform().setOrigin(btVector3(6, 1.2f, 6));
    world.addCollisionObject(&chassis);
    world.updateAabbs();
  }
  ~Ground() {
    world.removeCollisionObject(&chassis);
    for (auto& p : pieces) world.removeCollisionObject(p.get());
  }
  void add(btBoxShape& shape, const btVector3& at) {
    pieces.push_back(std::make_unique<btCollisionObject>());
    pieces.back()->setCollisionShape(&shape);
    pieces.back()->getWorldTransform().setOrigin(at);
    world.addCollisionObject(pieces.back().get());
  }
};

struct Cast {
  const void* object;
  btScalar fraction;
  btVector3 normal;
  bool operator==(const Cast& o) const {
    return object == o.object && (!object || (fraction == o.fraction && normal == o.normal));
  }
};

Cast cast(WheelRaycaster& rays, const btVector3& from, const btVector3& to) {
  btVehicleRaycaster::btVehicleRaycasterResult result;
  const void* hit = rays.castRay(from, to, result);
  return {hit, result.m_distFraction, result.m_hitNormalInWorld};
}

TEST(WheelRaycaster, GatheredRaysHitWhatTheBroadphaseWalkHits) {
  Ground ground;
  WheelRaycaster plain(ground.chassis, nullptr);
  WheelRaycaster gathered(ground.chassis, nullptr);
  plain.world = gathered.world = &ground.world;
  int ties = 0;
  for (int i = 0; i < 400; ++i) {
    // Rays down from under the chassis, a little tilted, spread over the slabs and kerbs.
    const btVector3 from(0.3f + 0.037f * i, 0.9f, 0.25f + 0.031f * ((i * 7) % 400));
    const btVector3 to = from + btVector3(0.01f * (i % 5 - 2), -1.5f, 0.004f * (i % 3));
    gathered.gather(from.lerp(to, 0.5f) - btVector3(2, 1, 2),
                    from.lerp(to, 0.5f) + btVector3(2, 1, 2));
    const Cast expected = cast(plain, from, to);
    ASSERT_TRUE(expected.object) << i;
    ASSERT_EQ(cast(gathered, from, to), expected) << "ray " << i;
    ties += expected.fraction == btScalar(0.9f / 1.5f) ? 1 : 0;
  }
  EXPECT_GT(ties, 100);  // many rays met level slab tops, where the order decides
}

TEST(WheelRaycaster, ARayOutsideTheGatheredBoxStillFindsTheGround) {
  Ground ground;
  WheelRaycaster plain(ground.chassis, nullptr);
  WheelRaycaster gathered(ground.chassis, nullptr);
  plain.world = gathered.world = &ground.world;
  gathered.gather(btVector3(0, -1, 0), btVector3(1, 1, 1));  // nowhere near the ray
  const btVector3 from(11.2f, 0.9f, 9.4f), to(11.2f, -0.6f, 9.4f);
  const Cast expected = cast(plain, from, to);
  ASSERT_TRUE(expected.object);
  EXPECT_EQ(cast(gathered, from, to), expected);
  EXPECT_EQ(gathered.hits.back(), expected.object);
}

}  // namespace
}  // namespace vehicle
