#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
// World poses are computed on demand from the parent chain.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Hears every pose change of one transform, its own or an ancestor's: `moved` turns true
// until its owner clears it. Physics keeps one per collider, so a step looks only at what
// moved instead of working out every collider's pose. Either side may go first.
class PoseWatch {
 public:
  PoseWatch() = default;
  PoseWatch(const PoseWatch&) = delete;
  PoseWatch& operator=(const PoseWatch&) = delete;
  ~PoseWatch() { watch(nullptr); }

  // Hears `transform` from now on (nullptr: nothing).
  void watch(Transform* transform);
  bool moved = false;
  // Called as `moved` turns true.
  std::function<void()> on_move;

 private:
  friend class Transform;
  void hear_move();
  Transform* transform_ = nullptr;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& game_object() const { return owner_; }

  glm::vec3 local_position() const { return local_position_; }
  glm::quat local_rotation() const { return local_rotation_; }
  glm::vec3 local_scale() const { return local_scale_; }
  void set_local_position(glm::vec3 p);
  void set_local_rotation(glm::quat q);
  void set_local_scale(glm::vec3 s);
  // Euler angles in degrees, applied as yaw (Y), pitch (X), roll (Z).
  glm::vec3 local_euler_angles() const;
  void set_local_euler_angles(glm::vec3 degrees);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossy_scale() const;
  void set_position(glm::vec3 world);
  void set_rotation(glm::quat world);
  glm::vec3 euler_angles() const;
  void set_euler_angles(glm::vec3 degrees);
  glm::mat4 local_to_world() const;
  glm::mat4 local_matrix() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 transform_point(glm::vec3 local) const;

  // Turns so that forward (+Z) points at target.
  void look_at(glm::vec3 target, glm::vec3 world_up = {0, 1, 0});
  // Rotates about a world axis through a world point (degrees), position and rotation both.
  void rotate_around(glm::vec3 point, glm::vec3 axis, float degrees);
  // Rotates by euler degrees in local space.
  void rotate(glm::vec3 euler_degrees);
  void translate(glm::vec3 world_offset) { set_position(position() + world_offset); }

  Transform* parent() const { return parent_; }
  // Re-parents; keeps the world pose unless keep_world is false. nullptr makes it a root.
  void set_parent(Transform* parent, bool keep_world = true);
  const std::vector<Transform*>& children() const { return children_; }
  int child_count() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  // Child by name, or a slash-separated path of names below this transform.
  Transform* find(std::string_view path) const;
  bool is_child_of(const Transform& ancestor) const;

  // Bumped on every pose change of this transform or an ancestor's; physics compares it.
  unsigned long long pose_version() const;

 private:
  friend class PoseWatch;
  void detach();
  void touched();
  // Counts `delta` watches in on this transform and its ancestors.
  void count_watches(int delta);
  void tell_watches();

  GameObject& owner_;
  glm::vec3 local_position_{0.0f};
  glm::quat local_rotation_{1, 0, 0, 0};
  glm::vec3 local_scale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  unsigned long long version_ = 0;
  // pose_version as last worked out, valid while no transform has changed since.
  mutable unsigned long long chain_version_ = 0;
  mutable unsigned long long chain_checked_at_ = ~0ull;
  // local_to_world as last worked out, and the pose_version it was worked out at.
  mutable glm::mat4 world_{1.0f};
  mutable unsigned long long world_version_ = ~0ull;
  std::vector<PoseWatch*> watches_;
  int watches_below_ = 0;  // on this transform and its descendants
};

glm::quat euler_degrees_to_quat(glm::vec3 degrees);
glm::vec3 quat_to_euler_degrees(glm::quat q);

}  // namespace engine
