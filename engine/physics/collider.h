#pragma once
// Base of the shapes that collide or, as triggers, report what overlaps them.
//
// A collider rides on the nearest enabled RigidBody on its object or an
// ancestor and becomes part of that body's shape. Without one it is static,
// or, as a trigger, a volume that follows its object every physics step.
// Shapes scale with the object's lossy scale. Disabling the collider or
// deactivating its object takes it out of the world (ending its trigger
// contacts at once); engine::destroy(collider) does so at the end of the frame.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/transform.h"

class btCollisionObject;

namespace engine {

class PhysicsWorld;
class RigidBody;
struct ColliderShape;
template <class T>
class TypeBuilder;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // A trigger does not collide: it reports entry, stay and exit of the colliders overlapping it.
  // Once the collider is in the world, change it with set_trigger.
  bool is_trigger = false;
  void set_trigger(bool trigger);

  // The body this collider rides on or reports through; nullptr when static.
  RigidBody* attached_rigidbody() const { return body_; }
  // Call after changing the shape's data (size, center, mesh) of a collider in the world.
  void shape_changed();

  void on_enable() override;
  void on_disable() override;

 protected:
  // The Bullet shape in the object's space with `scale` applied; convex when it rides on a body.
  // nullptr when there is nothing to collide with (an empty mesh).
  virtual std::shared_ptr<ColliderShape> make_shape(glm::vec3 scale, bool convex) const = 0;
  // Where the shape's origin sits in the object's unscaled space.
  virtual glm::vec3 shape_offset() const { return glm::vec3(0.0f); }

 private:
  friend class PhysicsWorld;
  friend class TriggerTracker;

  // Pose of the shape (in the world, or in its body's frame when riding) and its scale.
  struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    bool operator==(const Placement&) const = default;
  };
  Placement placement_in_world() const;
  Placement placement_on(const RigidBody& body) const;

  PhysicsWorld* world_ = nullptr;
  RigidBody* body_ = nullptr;
  unsigned long long serial_;          // creation order, to order ties without pointers
  unsigned long long generation_ = 0;  // bumped each time it joins a world
  PoseWatch pose_watch_;               // its object or an ancestor moved since it was placed
  bool dirty_ = true;                  // placement must be worked out again
  bool queued_ = false;                // on its world's list of colliders to look at
  unsigned long long joined_ = 0;      // when it joined its world, for the world's order
  bool shape_dirty_ = true;            // the Bullet shape must be made again
  bool riding_ = false;                // part of body_'s compound shape
  bool built_trigger_ = false;
  Placement placed_;
  std::shared_ptr<ColliderShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // own Bullet object when static or a trigger
};

// The fields and methods every collider type registers.
template <class T>
void describe_collider(TypeBuilder<T>& t) {
  t.template field<bool>("is_trigger", &T::is_trigger);
  t.method("set_trigger", &T::set_trigger);
}

}  // namespace engine
