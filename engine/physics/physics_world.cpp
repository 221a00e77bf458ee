/*
 * Mirrors a scene's bodies and colliders in a Bullet world and carries poses both ways. Changes
 * are mostly noted as flags and queue entries when they happen; sync_colliders() later places the
 * queued colliders and rebuilds the bodies whose shape went stale, and sync_body() pushes poses
 * set by code. fixed_step() does this, simulates, writes the new poses back, then places the
 * colliders those writes moved before triggers are tested. A solid collider on a body has no
 * Bullet object of its own: it is a child of the body's compound, and hits are traced back by
 * child index.
 */
#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_glue.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/mover_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

[[maybe_unused]] const bool physics_world_registered = register_system<PhysicsWorld>();
namespace {

// The nearest hit, remembering which part of a body's compound shape it was.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* ignore)
      : ClosestRayResultCallback(from, to), ignore(ignore) {}

  // Triggers carry kColliderObject too; the base test is what rejects them, as add_sensor() gives
  // them an empty mask.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const int kind = object->getUserIndex();
    return object != ignore && (kind == kColliderObject || kind == kBodyObject) &&
           ClosestRayResultCallback::needsCollision(proxy);
  }

  // Bullet reports a hit only if it is no farther than the last, so the child kept at the end
  // belongs to the nearest.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normal_in_world) override {
    // For a compound shape Bullet reports the child it hit in the triangle index.
    child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normal_in_world);
  }

  const btCollisionObject* ignore;
  int child = -1;
};

}  // namespace

// The child counts just for bodies. On a static mesh it is a triangle number and is ignored.
Collider* collider_of(const btCollisionObject& object, int child) {
  switch (object.getUserIndex()) {
    case kColliderObject:
      return static_cast<Collider*>(object.getUserPointer());
    case kBodyObject:
      return static_cast<const RigidBody*>(object.getUserPointer())->part(child);
    default:
      return nullptr;
  }
}

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<MoverWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                          config_.get())) {
  world_->setGravity(to_bt(gravity()));
  // Static colliders get new bounds when they move (place), not on every step.
  world_->setForceUpdateAllAabbs(false);
}

// Colliders and bodies still point back here, and pose hooks capture this world, so they are cut
// loose while the members exist.
PhysicsWorld::~PhysicsWorld() {
  clear();
}

void PhysicsWorld::fixed_step(float dt) {
  refresh();
  // Zero substeps makes Bullet take dt as one step. With a count of 1, a dt of 0.02 would simulate
  // its default 1/60 and carry the rest over.
  world_->stepSimulation(dt, 0);
  write_back();
  sync_colliders();  // triggers follow the bodies they ride on
  // Bullet works out bounds before it moves the bodies, so they lag behind the new poses, and the
  // contact tests find their candidates by bounds.
  update_body_bounds();
  triggers_.update(*world_, colliders_);
}

void PhysicsWorld::scene_unloading() {
  unloading_ = true;
  triggers_.clear();
}

void PhysicsWorld::scene_unloaded() {
  clear();
  unloading_ = false;
}

void PhysicsWorld::refresh() {
  sync_colliders();
  for (RigidBody* body : bodies_) sync_body(*body);
}

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 from, glm::vec3 to,
                                                const RigidBody* ignore) {
  refresh();
  update_body_bounds();
  RayCallback ray(to_bt(from), to_bt(to), ignore ? ignore->body_.get() : nullptr);
  world_->rayTest(to_bt(from), to_bt(to), ray);
  if (!ray.hasHit()) return std::nullopt;
  const glm::vec3 point = to_glm(ray.m_hitPointWorld);
  return RaycastHit{point, glm::normalize(to_glm(ray.m_hitNormalWorld)), glm::distance(from, point),
                    collider_of(*ray.m_collisionObject, ray.child)};
}

void PhysicsWorld::add(Collider& collider) {
  collider.world_ = this;
  ++collider.generation_;
  collider.dirty_ = true;
  collider.shape_dirty_ = true;
  collider.body_ = nullptr;
  collider.riding_ = false;
  collider.joined_ = ++joins_;
  collider.pose_watch_.watch(&collider.transform());
  collider.pose_watch_.on_move = [this, &collider] { queue(collider); };
  colliders_.push_back(&collider);
  queue(collider);
}

void PhysicsWorld::remove(Collider& collider) {
  leave(collider, !unloading_);
}

void PhysicsWorld::forget(Collider& collider) {
  leave(collider, false);
}

void PhysicsWorld::leave(Collider& collider, bool announce) {
  triggers_.shapes_changed();
  std::erase(colliders_, &collider);
  if (std::exchange(collider.queued_, false)) std::erase(queued_, &collider);
  collider.pose_watch_.watch(nullptr);
  collider.pose_watch_.on_move = nullptr;
  if (RigidBody* body = collider.body_; body && collider.riding_) {
    body->shape_dirty_ = true;
    // The slot is emptied, not erased, because the old compound keeps its child numbers until the
    // rebuild: A, B, C without B becomes A, null, C, and child 2 is still C.
    std::replace(body->part_colliders_.begin(), body->part_colliders_.end(), &collider,
                 static_cast<Collider*>(nullptr));
  }
  // The Bullet object goes before the shape it points at. A riding shape is also held by the
  // body's part_shapes_, so the old compound stays valid until rebuilt.
  drop_object(collider);
  collider.shape_.reset();
  collider.world_ = nullptr;
  // The exits still name the body it rode on, so both of its objects hear them.
  triggers_.collider_removed(collider, announce);
  collider.body_ = nullptr;
  collider.riding_ = false;
}

void PhysicsWorld::add(RigidBody& body) {
  body.world_ = this;
  bodies_.push_back(&body);
  body.teleport(body.transform().position(), body.transform().rotation());
  body.note_pose();
  body.apply_settings();
  // The body enters the Bullet world in rebuild(), which this flag brings about at the next sync
  // even if no collider rides on it.
  body.shape_dirty_ = true;
  // Colliders on its object and below now ride on it.
  queue_all();
}

void PhysicsWorld::remove(RigidBody& body) {
  triggers_.shapes_changed();
  std::erase(bodies_, &body);
  if (body.in_world_) world_->removeRigidBody(body.body_.get());
  body.in_world_ = false;
  body.world_ = nullptr;
  // riding_ stays as it was, so place() sees a collider that no longer rides and makes its shape
  // again as a static one, unless another body takes it up.
  for (Collider* c : colliders_)
    if (c->body_ == &body) c->body_ = nullptr;
  queue_all();
}

void PhysicsWorld::clear() {
  triggers_.clear();
  // Copies are walked since forget() and remove() erase from the lists. Colliders go first, so
  // removing the bodies has none left to queue.
  for (Collider* c : std::vector<Collider*>(colliders_)) forget(*c);
  for (RigidBody* b : std::vector<RigidBody*>(bodies_)) remove(*b);
}

// Walks up from the collider's own object, so the nearest body wins. The world_ test passes over
// bodies that were removed or belong to another world.
RigidBody* PhysicsWorld::body_for(const Collider& collider) const {
  for (const Transform* t = &collider.transform(); t; t = t->parent())
    for (const auto& c : t->game_object().components())
      if (auto* body = dynamic_cast<RigidBody*>(c.get()); body && body->world_ == this) return body;
  return nullptr;
}

void PhysicsWorld::queue(Collider& collider) {
  if (std::exchange(collider.queued_, true)) return;
  queued_.push_back(&collider);
}

void PhysicsWorld::queue_all() {
  for (Collider* c : colliders_) {
    // A body coming or going moves no object, so without this flag sync_colliders() would skip the
    // collider.
    c->dirty_ = true;
    queue(*c);
  }
}

// Only the queued colliders can need placing; they are placed in the order they joined, as a
// walk over every collider would place them.
void PhysicsWorld::sync_colliders() {
  placing_.swap(queued_);
  queued_.clear();
  std::sort(placing_.begin(), placing_.end(),
            [](const Collider* a, const Collider* b) { return a->joined_ < b->joined_; });
  for (Collider* c : placing_) {
    c->queued_ = false;
    if (!c->dirty_ && !c->pose_watch_.moved && c->is_trigger == c->built_trigger_) continue;
    place(*c);
    c->pose_watch_.moved = false;
    c->dirty_ = false;
  }
  placing_.clear();
  // Rebuilding waits until the last collider is placed, so ten moved parts of one body cost one
  // rebuild.
  for (RigidBody* body : bodies_)
    if (body->shape_dirty_) rebuild(*body);
}

// Works out the new placement and compares it with the recorded one to do the least work: make the
// shape again, rebuild the object, or just move it. A trigger on a body records that body yet does
// not ride, so it is posed in the world.
void PhysicsWorld::place(Collider& c) {
  RigidBody* body = body_for(c);
  const bool riding = body && !c.is_trigger;
  const Collider::Placement placement = riding ? c.placement_on(*body) : c.placement_in_world();
  // Scale is baked into the shape, and riding decides between convex and not, so a change in
  // either needs a new one.
  const bool reshape = c.shape_dirty_ || riding != c.riding_ || placement.scale != c.placed_.scale;
  const bool changed = reshape || body != c.body_ || placement != c.placed_;
  // The body it leaves must lose the part, so it is marked before c.body_ is overwritten.
  if (changed && c.riding_ && c.body_) c.body_->shape_dirty_ = true;
  if (changed && riding) body->shape_dirty_ = true;
  if (reshape) {
    c.shape_ = c.make_shape(placement.scale, riding);
    c.shape_dirty_ = false;
  }
  const bool retype = c.is_trigger != c.built_trigger_;
  if (body != c.body_) triggers_.objects_changed();
  c.body_ = body;
  c.riding_ = riding;
  c.placed_ = placement;
  c.built_trigger_ = c.is_trigger;
  if (riding) {
    drop_object(c);
  } else if (reshape || retype) {
    build_object(c);
  } else if (changed && c.object_) {
    c.object_->setWorldTransform(to_bt(placement.position, placement.rotation));
    world_->updateSingleAabb(c.object_.get());
  }
}

void PhysicsWorld::build_object(Collider& c) {
  drop_object(c);
  if (!c.shape_) return;
  btCollisionShape* shape = c.shape_->shape.get();
  const btTransform pose = to_bt(c.placed_.position, c.placed_.rotation);
  if (c.is_trigger) {
    c.object_ = std::make_unique<btCollisionObject>();
    c.object_->setCollisionShape(shape);
    c.object_->setWorldTransform(pose);
    c.object_->setCollisionFlags(c.object_->getCollisionFlags() |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
  } else {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
    info.m_startWorldTransform = pose;
    c.object_ = std::make_unique<btRigidBody>(info);
  }
  c.object_->setUserIndex(kColliderObject);
  c.object_->setUserPointer(&c);
  triggers_.shapes_changed();
  if (auto* solid = btRigidBody::upcast(c.object_.get()))
    world_->addRigidBody(solid);
  else  // found by contact tests only: it pairs with nothing while the world steps
    add_sensor(*c.object_);
}

// With mask 0 no pair forms, because Bullet wants each side's group in the other's mask.
void PhysicsWorld::add_sensor(btCollisionObject& sensor) {
  world_->addCollisionObject(&sensor, btBroadphaseProxy::SensorTrigger, 0);
  // Asleep, the step leaves its bounds alone: place() renews them whenever it moves.
  sensor.setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::drop_object(Collider& c) {
  if (!c.object_) return;
  triggers_.shapes_changed();
  world_->removeCollisionObject(c.object_.get());
  c.object_.reset();
}

void PhysicsWorld::rebuild(RigidBody& body) {
  triggers_.shapes_changed();
  auto compound = std::make_unique<btCompoundShape>();
  std::vector<std::shared_ptr<ColliderShape>> shapes;
  std::vector<Collider*> parts;
  for (Collider* c : colliders_) {
    // The three lists are filled in step, so child i of the compound is parts[i].
    if (!c->riding_ || c->body_ != &body || !c->shape_) continue;
    compound->addChildShape(to_bt(c->placed_.position, c->placed_.rotation),
                            c->shape_->shape.get());
    shapes.push_back(c->shape_);
    parts.push_back(c);
  }
  btVector3 inertia(0, 0, 0);
  // Inertia grows in proportion to mass, so the value for mass 1 can be scaled: 0.4 becomes 4 at
  // mass 10. Without children it stays zero.
  if (compound->getNumChildShapes() > 0) compound->calculateLocalInertia(1.0f, inertia);
  // Taken out while its shape changes, since pairs and contacts cached for the old one go with the
  // removal.
  if (body.in_world_) world_->removeRigidBody(body.body_.get());
  body.body_->setCollisionShape(compound.get());
  // The old compound goes before the shapes it pointed at.
  body.compound_ = std::move(compound);
  body.part_shapes_ = std::move(shapes);
  body.part_colliders_ = std::move(parts);
  body.unit_inertia_ = to_glm(inertia);
  // Bullet sorts a body as static or moving when it is added, so the mass comes first.
  body.update_mass();
  world_->addRigidBody(body.body_.get());
  body.in_world_ = true;
  body.shape_dirty_ = false;
}

void PhysicsWorld::sync_body(RigidBody& body) {
  body.apply_settings();
  const Transform& t = body.transform();
  if (t.pose_version() == body.synced_version_) return;
  const glm::vec3 position = t.position();
  const glm::quat rotation = t.rotation();
  // The version may differ though the pose ends where it was, as after a move there and back; then
  // no teleport is needed.
  if (position != body.synced_position_ || rotation != body.synced_rotation_)
    body.teleport(position, rotation);
  body.note_pose();
}

void PhysicsWorld::update_body_bounds() {
  moved_bodies_.clear();
  for (RigidBody* body : bodies_)
    if (body->in_world_ && body->body_->isActive()) moved_bodies_.push_back(body->body_.get());
  // In the world's own order, so the broadphase tree grows as a full update would grow it.
  std::sort(moved_bodies_.begin(), moved_bodies_.end(),
            [](const btCollisionObject* a, const btCollisionObject* b) {
              return a->getWorldArrayIndex() < b->getWorldArrayIndex();
            });
  for (btCollisionObject* object : moved_bodies_) world_->updateSingleAabb(object);
}

void PhysicsWorld::write_back() {
  for (RigidBody* body : bodies_) {
    if (!body->in_world_) continue;
    const btTransform& pose = body->body_->getWorldTransform();
    const glm::vec3 position = to_glm(pose.getOrigin());
    const glm::quat rotation = to_glm(pose.getRotation());
    // A frozen or sleeping body has not moved: leave its object alone, to the bit.
    if (position == body->written_position_ && rotation == body->written_rotation_) continue;
    body->written_position_ = position;
    body->written_rotation_ = rotation;
    body->transform().set_position(position);
    body->transform().set_rotation(rotation);
    // Marks this pose as already known, or the next sync_body() would take physics' own write for
    // a move by code.
    body->note_pose();
  }
  // A body on an object below another body's object moved with that one's write: physics
  // has it where it last wrote it.
  for (RigidBody* body : bodies_) {
    if (!body->in_world_ || body->transform().pose_version() == body->synced_version_) continue;
    body->transform().set_position(body->written_position_);
    body->transform().set_rotation(body->written_rotation_);
    body->note_pose();
  }
}

}  // namespace engine
