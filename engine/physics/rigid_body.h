#pragma once
// A body moved by physics: its shape is made of the colliders on its object and
// on its children (those without a body of their own), found when it is enabled.
//
// A body may be a jointed part of another (the rear section of an articulated
// bus): triggers then take what touches them as the whole, the other body, so
// the part's entry, stay and exit reach the same handlers, once.
//
// Kinematic means nobody but code moves it. Making a body kinematic freezes it
// exactly where physics last put it and keeps its velocities aside; releasing
// it gives them back and wakes it. Moving its object's transform in code
// teleports it on the next step, keeping its velocities.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class btCollisionObject;
class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class GameObject;
class PhysicsWorld;
struct ColliderShape;
template <class T>
class TypeBuilder;

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  float mass = 1.0f;
  bool use_gravity = true;
  float drag = 0.0f;           // fraction of linear velocity lost per second (0..1)
  float angular_drag = 0.05f;  // the same for spin

  bool is_kinematic() const { return kinematic_; }
  void set_kinematic(bool kinematic);
  void set_use_gravity(bool enabled);

  // Zero while kinematic; setting it then gives the velocity the body leaves with when released.
  glm::vec3 velocity() const;
  void set_velocity(glm::vec3 velocity);
  glm::vec3 angular_velocity() const;  // radians per second
  void set_angular_velocity(glm::vec3 velocity);
  // A force (newtons) through the centre of mass for the next physics step.
  void add_force(glm::vec3 force);
  // Moves the body to a pose; a kinematic body sweeps there in the next step, pushing what it
  // meets.
  void move_position(glm::vec3 position);
  void move_rotation(glm::quat rotation);

  // The body this one is a jointed part of, or nullptr.
  RigidBody* part_of() const { return part_of_.get(); }
  void set_part_of(RigidBody* whole) { part_of_.reset(whole); }

  // The Bullet body, for modules that attach constraints or actions to it (the vehicle).
  btRigidBody& bullet_body() { return *body_; }

  void on_enable() override;
  void on_disable() override;

  static void describe(TypeBuilder<RigidBody>& t);

 private:
  friend class PhysicsWorld;
  friend class TriggerTracker;
  friend Collider* collider_of(const btCollisionObject& object, int child);

  struct Settings {
    float mass;
    bool kinematic;
    bool gravity;
    float drag;
    float angular_drag;
    bool operator==(const Settings&) const = default;
  };

  Settings wanted() const { return {mass, kinematic_, use_gravity, drag, angular_drag}; }
  bool frozen() const { return applied_ && applied_->kinematic; }
  // Brings the Bullet body in line with the fields; the world calls it before each step.
  void apply_settings();
  void freeze();
  void release();
  void update_mass();
  // Puts the Bullet body at the object's pose without touching its velocities.
  void teleport(glm::vec3 position, glm::quat rotation);
  void note_pose();
  Collider* part(int child) const;

  bool kinematic_ = false;
  Ref<RigidBody> part_of_;
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<std::shared_ptr<ColliderShape>> part_shapes_;  // keeps the compound's children alive
  std::vector<Collider*> part_colliders_;
  glm::vec3 unit_inertia_{0.0f};
  bool in_world_ = false;
  bool shape_dirty_ = true;
  std::optional<Settings> applied_;
  glm::vec3 frozen_velocity_{0.0f};
  glm::vec3 frozen_angular_velocity_{0.0f};
  int frozen_activation_ = 0;
  // The object's pose as physics last saw or wrote it, and the Bullet pose last written.
  unsigned long long synced_version_ = 0;
  glm::vec3 synced_position_{0.0f};
  glm::quat synced_rotation_{1, 0, 0, 0};
  glm::vec3 written_position_{0.0f};
  glm::quat written_rotation_{1, 0, 0, 0};
};

// Stops every body on the object and under it: a jointed vehicle has one per section.
void stop_bodies(GameObject& object);

}  // namespace engine
