#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

glm::quat euler_degrees_to_quat(glm::vec3 degrees) {
  glm::vec3 r = glm::radians(degrees);
  // Yaw about Y, then pitch about X, then roll about Z (intrinsic), as a driver thinks of a
  // heading.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 quat_to_euler_degrees(glm::quat q) {
  glm::mat3 m = glm::mat3_cast(q);
  float pitch = std::asin(std::clamp(-m[2][1], -1.0f, 1.0f));
  float yaw, roll;
  if (std::abs(m[2][1]) < 0.9999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(pitch, yaw, roll));
  for (int i = 0; i < 3; ++i)
    if (deg[i] < 0) deg[i] += 360.0f;
  return deg;
}

void Transform::set_local_position(glm::vec3 p) {
  local_position_ = p;
  touched();
}
void Transform::set_local_rotation(glm::quat q) {
  local_rotation_ = glm::normalize(q);
  touched();
}
void Transform::set_local_scale(glm::vec3 s) {
  local_scale_ = s;
  touched();
}
glm::vec3 Transform::local_euler_angles() const {
  return quat_to_euler_degrees(local_rotation_);
}
void Transform::set_local_euler_angles(glm::vec3 degrees) {
  set_local_rotation(euler_degrees_to_quat(degrees));
}

glm::mat4 Transform::local_matrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_);
  return glm::scale(m, local_scale_);
}

// Kept until the chain changes: game code asks for world poses far more often than it moves
// things, and each ask would multiply the matrices of every ancestor again.
glm::mat4 Transform::local_to_world() const {
  const unsigned long long version = pose_version();
  if (version != world_version_) {
    world_ = parent_ ? parent_->local_to_world() * local_matrix() : local_matrix();
    world_version_ = version;
  }
  return world_;
}

glm::vec3 Transform::position() const {
  return parent_ ? glm::vec3(parent_->local_to_world() * glm::vec4(local_position_, 1.0f))
                 : local_position_;
}

glm::quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

glm::vec3 Transform::lossy_scale() const {
  return parent_ ? parent_->lossy_scale() * local_scale_ : local_scale_;
}

void Transform::set_position(glm::vec3 world) {
  if (!parent_) return set_local_position(world);
  set_local_position(glm::vec3(glm::inverse(parent_->local_to_world()) * glm::vec4(world, 1.0f)));
}

void Transform::set_rotation(glm::quat world) {
  set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 Transform::euler_angles() const {
  return quat_to_euler_degrees(rotation());
}
void Transform::set_euler_angles(glm::vec3 degrees) {
  set_rotation(euler_degrees_to_quat(degrees));
}

glm::vec3 Transform::transform_point(glm::vec3 local) const {
  return glm::vec3(local_to_world() * glm::vec4(local, 1.0f));
}

void Transform::look_at(glm::vec3 target, glm::vec3 world_up) {
  glm::vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  glm::vec3 up =
      std::abs(glm::dot(dir, glm::normalize(world_up))) > 0.9999f ? glm::vec3(0, 0, 1) : world_up;
  // quatLookAtLH gives a rotation whose +Z looks along dir.
  set_rotation(glm::quatLookAtLH(dir, up));
}

void Transform::rotate_around(glm::vec3 point, glm::vec3 axis, float degrees) {
  glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  set_position(point + turn * (position() - point));
  set_rotation(turn * rotation());
}

void Transform::rotate(glm::vec3 euler_degrees) {
  set_local_rotation(local_rotation_ * euler_degrees_to_quat(euler_degrees));
}

Transform::~Transform() {
  // Its ancestors may already be gone (a scene going all at once): no walk up.
  for (PoseWatch* w : watches_) w->transform_ = nullptr;
}

void PoseWatch::watch(Transform* transform) {
  if (transform_ == transform) return;
  if (transform_) {
    std::erase(transform_->watches_, this);
    transform_->count_watches(-1);
  }
  transform_ = transform;
  if (transform_) {
    transform_->watches_.push_back(this);
    transform_->count_watches(1);
  }
}

void PoseWatch::hear_move() {
  if (moved) return;
  moved = true;
  if (on_move) on_move();
}

void Transform::count_watches(int delta) {
  for (Transform* t = this; t; t = t->parent_) t->watches_below_ += delta;
}

void Transform::tell_watches() {
  for (PoseWatch* w : watches_) w->hear_move();
  for (Transform* c : children_)
    if (c->watches_below_ > 0) c->tell_watches();
}

void Transform::detach() {
  if (!parent_) return;
  parent_->owner_.subtree_changed();
  if (watches_below_ > 0) parent_->count_watches(-watches_below_);
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::set_parent(Transform* parent, bool keep_world) {
  if (parent == parent_ || parent == this || (parent && parent->is_child_of(*this))) return;
  glm::vec3 world_pos = position();
  glm::quat world_rot = rotation();
  glm::vec3 world_scale = lossy_scale();
  detach();
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    owner_.subtree_changed();
    if (watches_below_ > 0) parent_->count_watches(watches_below_);
  }
  if (keep_world) {
    set_position(world_pos);
    set_rotation(world_rot);
    set_local_scale(parent_ ? world_scale / parent_->lossy_scale() : world_scale);
  }
  touched();
  owner_.scene().hierarchy_changed();
  owner_.hierarchy_changed();
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= child_count()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->game_object().name != head) continue;
    if (slash == std::string_view::npos) return c;
    if (Transform* found = c->find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

bool Transform::is_child_of(const Transform& ancestor) const {
  for (const Transform* t = parent_; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

// Every change takes a new, larger stamp from one counter, so the largest stamp
// along the parent chain changes with any change to the chain (a sum could
// repeat after a move to a parent that changed less often). While the counter
// stands still no chain can have changed, so a chain is walked once per change.
namespace {
unsigned long long last_stamp = 0;
}

void Transform::touched() {
  version_ = ++last_stamp;
  if (watches_below_ > 0) tell_watches();
}

unsigned long long Transform::pose_version() const {
  if (chain_checked_at_ == last_stamp) return chain_version_;
  chain_version_ = parent_ ? std::max(version_, parent_->pose_version()) : version_;
  chain_checked_at_ = last_stamp;
  return chain_version_;
}

}  // namespace engine
