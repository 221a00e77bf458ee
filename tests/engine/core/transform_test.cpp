// Transform hierarchy: local and world poses, re-parenting, look_at, rotate_around.
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "tests/engine/core/test_recorder.h"

namespace busway_test {
namespace {

using engine::GameObject;
using engine::Transform;

// Shared by lengths, degrees and quaternion dot products alike.
constexpr float kTolerance = 1e-4f;

// Checks each axis on its own, so a failure shows which one is off; `what` names the case when the
// call sits in a loop.
void expect_near(glm::vec3 actual, glm::vec3 expected, const std::string& what = {}) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// Angles in degrees, compared round the circle (359.99 is next to 0).
void expect_angles_near(glm::vec3 actual, glm::vec3 expected, const std::string& what = {}) {
  for (int i = 0; i < 3; ++i) {
    // Adding 540 (360 + 180) keeps the dividend positive for differences above -540, because fmod
    // keeps the dividend's sign. For 359 against 0: 899 mod 360 is 179, less 180 gives a gap of
    // -1, not 359.
    const float gap = std::fmod(actual[i] - expected[i] + 540.0f, 360.0f) - 180.0f;
    EXPECT_NEAR(gap, 0.0f, kTolerance) << what << " axis " << i << ": " << actual[i];
  }
}

// q and -q are the same rotation.
void expect_same_rotation(glm::quat actual, glm::quat expected, const std::string& what = {}) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so 1 or -1
  // means no difference.
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, kTolerance) << what;
}

class TransformTest : public EngineTest {
 protected:
  // Creates the object under its parent first and then writes the pose, so position, angles and
  // scale are all relative to that parent. The scale is uniform, which keeps world scales exact
  // under rotated parents.
  Transform& make(const std::string& name, glm::vec3 position, glm::vec3 euler = {},
                  float scale = 1.0f, GameObject* parent = nullptr) {
    Transform& t = scene().create_object(name, parent).transform();
    t.set_local_position(position);
    t.set_local_euler_angles(euler);
    t.set_local_scale(glm::vec3(scale));
    return t;
  }
};

TEST_F(TransformTest, WorldPoseComposesTheParentChain) {
  Transform& parent = make("Parent", {10, 0, 0}, {0, 90, 0}, 2.0f);
  // The offset (1, 0, 0) is doubled by the parent's scale, turned to (0, 0, -2) by its yaw and
  // added to (10, 0, 0), which gives (10, 0, -2).
  Transform& child = make("Child", {1, 0, 0}, {}, 0.5f, &parent.game_object());
  // The scales above it multiply to 2 * 0.5 = 1, so its offset keeps length 1, turns into +X and
  // lands on (11, 0, -2).
  Transform& grand = make("Grand", {0, 0, 1}, {}, 1.0f, &child.game_object());

  // Yaw 90 turns +X into -Z and +Z into +X.
  expect_near(child.position(), {10, 0, -2});
  expect_near(child.forward(), {1, 0, 0});
  expect_near(child.right(), {0, 0, -1});
  expect_near(child.lossy_scale(), {1, 1, 1});
  expect_near(grand.position(), {11, 0, -2});
  expect_near(grand.transform_point({0, 1, 0}), {11, 1, -2});
  // Neither the child nor the grandchild turns by itself, so both share the parent's world
  // rotation.
  expect_same_rotation(grand.rotation(), parent.rotation());
  expect_angles_near(child.euler_angles(), {0, 90, 0});
}

TEST_F(TransformTest, SettingTheWorldPoseOfAChildConvertsIntoItsParentsSpace) {
  Transform& parent = make("Parent", {1, 2, 3}, {0, 45, 0}, 2.0f);
  Transform& child = make("Child", {}, {}, 1.0f, &parent.game_object());
  child.set_position({7, 8, 9});
  child.set_euler_angles({0, 10, 0});
  // Read after the rotation was set as well, so this also shows that turning the child leaves its
  // world position alone.
  expect_near(child.position(), {7, 8, 9});
  expect_angles_near(child.euler_angles(), {0, 10, 0});
  // World yaw 10 under a parent at yaw 45 leaves a local yaw of 10 - 45 = -35.
  expect_angles_near(child.local_euler_angles(), {0, -35, 0});

  // The step is taken along world axes: x grows by exactly 1, although the child is yawed by 10
  // degrees and its parent has scale 2.
  child.translate({1, 0, 0});
  expect_near(child.position(), {8, 8, 9});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
  Transform& a = make("A", {1, 2, 3}, {0, 45, 0}, 2.0f);
  Transform& b = make("B", {-5, 0, 2}, {30, 0, 0}, 0.5f);
  Transform& item = make("Item", {3, 4, 5}, {10, 20, 30}, 1.5f);
  const glm::vec3 position = item.position();
  const glm::quat rotation = item.rotation();

  // Goes from A straight to B and then to the root, so each move starts from a different parent
  // space. To keep world scale 1.5, the local scale has to become 0.75 under A and 3 under B. The
  // cast gives the list one element type, since a bare nullptr would stop its deduction.
  for (Transform* parent : {&a, &b, static_cast<Transform*>(nullptr)}) {
    item.set_parent(parent);
    const std::string where = parent ? parent->game_object().name : "root";
    EXPECT_EQ(item.parent(), parent);
    expect_near(item.position(), position, where);
    expect_same_rotation(item.rotation(), rotation, where);
    expect_near(item.lossy_scale(), glm::vec3(1.5f), where);
  }
  // Without a parent, local and world position are the same.
  expect_near(item.local_position(), position);

  const glm::vec3 local = item.local_position();
  // With false the local numbers stay and the world pose changes: the old local position is now
  // read in A's space.
  item.set_parent(&a, false);
  expect_near(item.local_position(), local);
  expect_near(item.position(), a.transform_point(local));
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndCyclesAreRefused) {
  Transform& root = make("Root", {});
  Transform& first = make("First", {}, {}, 1.0f, &root.game_object());
  Transform& second = make("Second", {}, {}, 1.0f, &root.game_object());
  Transform& leaf = make("Leaf", {}, {}, 1.0f, &second.game_object());

  ASSERT_EQ(root.child_count(), 2);
  EXPECT_EQ(root.child(0), &first);
  EXPECT_EQ(root.child(1), &second);
  // An index past the end gives null, as does a path whose last part does not exist.
  EXPECT_EQ(root.child(2), nullptr);
  EXPECT_EQ(root.find("Second/Leaf"), &leaf);
  EXPECT_EQ(root.find("Second/Nothing"), nullptr);
  EXPECT_TRUE(leaf.is_child_of(root));
  EXPECT_FALSE(root.is_child_of(leaf));

  // Both calls must leave the tree as it was: root would otherwise become its own ancestor, and a
  // walk up the parents would not end.
  root.set_parent(&leaf);  // would make a loop
  root.set_parent(&root);
  EXPECT_EQ(root.parent(), nullptr);
  EXPECT_EQ(leaf.parent(), &second);

  first.set_parent(&second);
  EXPECT_EQ(root.child_count(), 1);
  // A newly attached child goes to the end of the list, so First comes after Leaf at index 1.
  EXPECT_EQ(second.child(1), &first);
}

struct LookCase {
  glm::vec3 from;
  glm::vec3 target;
};

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  // Besides ordinary directions this covers the target straight behind, straight above and
  // straight below; in the last two, forward is parallel to the world's up axis.
  const LookCase cases[] = {
      {{0, 0, 0}, {0, 0, 5}},  {{0, 0, 0}, {5, 0, 0}},  {{1, 2, 3}, {-3, 4, 1}},
      {{0, 0, 0}, {0, 0, -2}}, {{0, 0, 0}, {0, 10, 0}}, {{2, 2, 2}, {2, -8, 2}},
  };
  for (const LookCase& c : cases) {
    Transform& t = make("Looker", c.from);
    t.look_at(c.target);
    const glm::vec3 want = glm::normalize(c.target - c.from);
    expect_near(t.forward(), want, "looking from a point towards " + std::to_string(c.target.x));
    // When looking almost straight up or down, the object's own up vector is nearly horizontal, so
    // its y says nothing about being upright.
    if (std::abs(want.y) < 0.99f) {
      EXPECT_GT(t.up().y, 0.0f) << "stays upright";
    }
  }
}

TEST_F(TransformTest, LookAtWorksUnderARotatedParent) {
  Transform& parent = make("Parent", {4, 0, 0}, {0, 120, 15}, 3.0f);
  Transform& eye = make("Eye", {0, 1, 0}, {}, 1.0f, &parent.game_object());
  const glm::vec3 target(-6, 2, 9);
  eye.look_at(target);
  // The expected direction starts from the eye's world position, since its local (0, 1, 0) is
  // scaled by 3 and turned by the parent.
  expect_near(eye.forward(), glm::normalize(target - eye.position()));
}

TEST_F(TransformTest, RotateAroundMovesAndTurnsAboutAWorldAxis) {
  Transform& t = make("Orbiter", {2, 0, 0});
  // The object sits 1 to the +X side of the pivot (1, 0, 0). A yaw of 90 turns that offset into
  // -Z, giving (1, 0, -1), and turns forward from +Z to +X.
  t.rotate_around({1, 0, 0}, {0, 1, 0}, 90.0f);
  expect_near(t.position(), {1, 0, -1});
  expect_near(t.forward(), {1, 0, 0});

  // Three more quarter turns complete the circle and bring back the starting pose. The axis has
  // length 2 here, so the angle must not depend on its length.
  for (int i = 0; i < 3; ++i) t.rotate_around({1, 0, 0}, {0, 2, 0}, 90.0f);
  expect_near(t.position(), {2, 0, 0});
  expect_near(t.forward(), {0, 0, 1});
}

TEST_F(TransformTest, EulerAnglesAreYawThenPitchThenRoll) {
  struct EulerCase {
    glm::vec3 degrees;
    glm::vec3 forward;
  };
  // Positive pitch looks down, so 90 gives -Y; roll turns about forward and leaves it unchanged.
  // Pitch -45 with yaw 90 splits forward evenly between +X and +Y.
  const EulerCase cases[] = {
      {{0, 90, 0}, {1, 0, 0}},
      {{0, 180, 0}, {0, 0, -1}},
      {{90, 0, 0}, {0, -1, 0}},
      {{0, 0, 90}, {0, 0, 1}},
      {{-45, 90, 0}, {0.70711f, 0.70711f, 0}},
  };
  for (const EulerCase& c : cases) {
    Transform& t = make("Turned", {}, c.degrees);
    expect_near(t.forward(), c.forward);
  }
  // Pitches stay short of 90, where yaw and roll would become interchangeable and the angles could
  // not be recovered uniquely.
  const glm::vec3 round_trips[] = {{30, 45, 60}, {10, 200, 350}, {80, 10, 5}, {0, 0, 0}};
  for (glm::vec3 degrees : round_trips) {
    Transform& t = make("Turned", {}, degrees);
    expect_angles_near(t.local_euler_angles(), degrees);
  }
  Transform& t = make("Spun", {}, {0, 30, 0});
  // Yaw 30 and a further 60 add up to 90, which faces +X.
  t.rotate({0, 60, 0});
  expect_near(t.forward(), {1, 0, 0});
}

TEST_F(TransformTest, PoseVersionChangesWheneverTheWorldPoseMayHaveChanged) {
  Transform& a = make("A", {0, 0, 0});
  Transform& b = make("B", {50, 0, 0});
  Transform& item = make("Item", {}, {}, 1.0f, &a.game_object());
  a.set_local_position({1, 0, 0});  // A now has one more change than B

  unsigned long long seen = item.pose_version();
  // A version made by adding up change counts along the chain could miss this: the item's own
  // count rises by one while B's is one lower than A's, so the sum would stay the same.
  item.set_parent(&b, false);  // a jump of 49 m with the same local pose
  EXPECT_NE(item.pose_version(), seen);

  seen = item.pose_version();
  // The item itself is untouched; a move of its parent has to show in its version too.
  b.set_local_position({60, 0, 0});
  EXPECT_NE(item.pose_version(), seen);

  seen = item.pose_version();
  EXPECT_EQ(item.pose_version(), seen) << "stable while nothing moves";
  a.set_local_position({2, 0, 0});
  EXPECT_EQ(item.pose_version(), seen) << "its old parent no longer matters";
}

}  // namespace
}  // namespace busway_test
