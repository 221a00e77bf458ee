#include "engine/physics/trigger_tracker.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_glue.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine {
namespace {

// A pair counts when a body takes part, and never between the colliders of one body.
bool may_pair(const RigidBody* a, const RigidBody* b) {
  return (a || b) && a != b;
}

bool being_destroyed(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (t->game_object().destroy_queued()) return true;
  return false;
}

// Collects the colliders a trigger's shape really overlaps (not just its bounding box).
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(Collider& trigger, const btCollisionObject& object)
      : trigger(trigger), object(object) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* candidate = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    switch (candidate->getUserIndex()) {
      case kBodyObject:
        return may_pair(trigger.attached_rigidbody(),
                        static_cast<const RigidBody*>(candidate->getUserPointer()));
      case kColliderObject:
        return may_pair(
            trigger.attached_rigidbody(),
            static_cast<const Collider*>(candidate->getUserPointer())->attached_rigidbody());
      default:
        return false;
    }
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Some shape pairs also report points within their margins: only touching counts.
    if (point.getDistance() > 0) return 0;
    const btCollisionObjectWrapper* far_side = a->getCollisionObject() == &object ? b : a;
    Collider* hit = collider_of(*far_side->getCollisionObject(), far_side->m_index);
    if (hit && hit != &trigger) hits.push_back(hit);
    return 0;
  }

  Collider& trigger;
  const btCollisionObject& object;
  std::vector<Collider*> hits;
};

// The objects whose bounds meet the trigger's shape and that may pair with it, as a contact
// test of the whole world would try them.
struct NearbyObjects : btBroadphaseAabbCallback {
  NearbyObjects(const btCollisionObject& trigger, const OverlapCallback& filter,
                std::vector<btCollisionObject*>& found)
      : trigger(trigger), filter(filter), found(found) {}

  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (object != &trigger && filter.needsCollision(object->getBroadphaseHandle()))
      found.push_back(object);
    return true;
  }

  const btCollisionObject& trigger;
  const OverlapCallback& filter;
  std::vector<btCollisionObject*>& found;
};

bool has_nan(const btVector3& v) {
  return std::isnan(v.x()) || std::isnan(v.y()) || std::isnan(v.z());
}

void copy_pose(const btTransform& pose, std::uint32_t* out) {
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      *out++ = std::bit_cast<std::uint32_t>(pose.getBasis()[row][column]);
  for (int axis = 0; axis < 3; ++axis)
    *out++ = std::bit_cast<std::uint32_t>(pose.getOrigin()[axis]);
}

}  // namespace

// A collider of a jointed part counts as the first collider of the whole it is part of.
Collider* TriggerTracker::as_whole(Collider& collider) {
  const RigidBody* body = collider.attached_rigidbody();
  const RigidBody* whole = body ? body->part_of() : nullptr;
  if (!whole || !whole->in_world_) return &collider;
  for (Collider* part : whole->part_colliders_)
    if (part && part->world_) return part;
  return &collider;
}

void TriggerTracker::add_overlaps(btCollisionWorld& world, Collider& trigger, RiderBounds& riders) {
  btCollisionObject& own = *trigger.object_;
  const OverlapCallback filter(trigger, own);
  btVector3 low, high;
  own.getCollisionShape()->getAabb(own.getWorldTransform(), low, high);
  nearby_.clear();
  NearbyObjects nearby(own, filter, nearby_);
  if (trigger.attached_rigidbody()) {
    world.getBroadphase()->aabbTest(low, high, nearby);
  } else {
    // A trigger on no body pairs only with what rides on one: the few riders are all it asks.
    riders_meeting(low, high, riders, nearby.found);
    if (nearby.found.empty()) return;
  }
  std::vector<Collider*>& hits = hits_;
  hits.clear();
  for (btCollisionObject* object : nearby.found) {
    Poses poses;
    copy_pose(own.getWorldTransform(), poses.data());
    copy_pose(object->getWorldTransform(), poses.data() + 12);
    const Near key{&own, object};
    auto before = contacts_.find(key);
    if (before == contacts_.end() || before->second.poses != poses) {
      OverlapCallback callback(trigger, own);
      world.contactPairTest(&own, object, callback);
      before = contacts_.insert_or_assign(key, Contact{poses, std::move(callback.hits)}).first;
    }
    before->second.seen = step_;
    hits.insert(hits.end(), before->second.hits.begin(), before->second.hits.end());
  }
  for (Collider* hit : hits) {
    Collider* other = as_whole(*hit);
    const Key key = std::minmax(trigger.serial_, other->serial_);
    // Two triggers make one pair; the older one counts as its trigger.
    const bool swap = other->built_trigger_ && other->serial_ < trigger.serial_;
    const Pair found = swap ? Pair{other, &trigger} : Pair{&trigger, other};
    auto [entry, is_new] = pairs_.try_emplace(key, found);
    Pair& pair = entry->second;
    if (is_new) {
      pair.born = step_;
    } else if (pair.seen != step_) {  // the first find of a step decides who is the trigger
      pair.trigger = found.trigger;
      pair.other = found.other;
    }
    pair.seen = step_;
  }
}

// The Bullet objects that ride on a body are the bodies and the triggers carried by one.
void TriggerTracker::find_triggers_and_riders(btCollisionWorld& world,
                                              const std::vector<Collider*>& colliders) {
  triggers_.clear();
  for (Collider* c : colliders)
    if (c->built_trigger_ && c->object_) triggers_.push_back(c);
  riders_.clear();
  btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* object = objects[i];
    if (object->getUserIndex() == kBodyObject ||
        (object->getUserIndex() == kColliderObject &&
         static_cast<const Collider*>(object->getUserPointer())->attached_rigidbody()))
      riders_.push_back(object);
  }
  found_stale_ = false;
}

// Nothing moves while the triggers are tested, so the riders' bounds are read once a step.
void TriggerTracker::measure_riders() {
  RiderBounds& r = rider_bounds_;
  r.boxes.clear();
  r.by_low_x.clear();
  r.widest = 0.0f;
  r.unbounded = false;
  for (btCollisionObject* rider : riders_) {
    const btBroadphaseProxy* proxy = rider->getBroadphaseHandle();
    if (!proxy) continue;
    r.by_low_x.push_back(static_cast<unsigned>(r.boxes.size()));
    r.boxes.push_back({proxy->m_aabbMin, proxy->m_aabbMax, rider});
    r.widest = std::max(r.widest, proxy->m_aabbMax.x() - proxy->m_aabbMin.x());
    r.unbounded = r.unbounded || has_nan(proxy->m_aabbMin) || has_nan(proxy->m_aabbMax);
  }
  if (r.unbounded) return;
  std::sort(r.by_low_x.begin(), r.by_low_x.end(),
            [&](unsigned a, unsigned b) { return r.boxes[a].low.x() < r.boxes[b].low.x(); });
}

// The riders whose bounds meet the box, in the riders' order. A rider that meets it has its
// low x within the widest rider's extent below the box; the window is taken a metre (and a
// little more for large numbers) wider still, so that rounding cannot leave one out, and the
// full test decides. A NaN bound meets everything in that test, so then every rider is tried.
void TriggerTracker::riders_meeting(const btVector3& low, const btVector3& high,
                                    RiderBounds& riders, std::vector<btCollisionObject*>& out) {
  if (riders.unbounded || has_nan(low) || has_nan(high)) {
    for (const RiderBox& rider : riders.boxes)
      if (TestAabbAgainstAabb2(low, high, rider.low, rider.high)) out.push_back(rider.object);
    return;
  }
  const double reach =
      double(riders.widest) * (1.0 + 1e-5) + 1.0 + 1e-5 * std::abs(double(low.x()));
  const double from = double(low.x()) - reach;
  auto first =
      std::partition_point(riders.by_low_x.begin(), riders.by_low_x.end(),
                           [&](unsigned i) { return double(riders.boxes[i].low.x()) < from; });
  riders.met.clear();
  for (auto it = first; it != riders.by_low_x.end() && riders.boxes[*it].low.x() <= high.x(); ++it)
    if (TestAabbAgainstAabb2(low, high, riders.boxes[*it].low, riders.boxes[*it].high))
      riders.met.push_back(*it);
  std::sort(riders.met.begin(), riders.met.end());
  for (unsigned i : riders.met) out.push_back(riders.boxes[i].object);
}

// The pairs and contact answers found this step are marked with it; the rest are over.
void TriggerTracker::update(btCollisionWorld& world, const std::vector<Collider*>& colliders) {
  if (found_stale_) find_triggers_and_riders(world, colliders);
  measure_riders();
  ++step_;
  for (Collider* c : triggers_) add_overlaps(world, *c, rider_bounds_);
  std::erase_if(contacts_, [&](const auto& entry) { return entry.second.seen != step_; });
  std::vector<Event> events;
  events.reserve(pairs_.size());
  std::erase_if(pairs_, [&](const auto& entry) {
    const auto& [key, pair] = entry;
    if (pair.seen == step_) {
      events.push_back(
          make_event(pair.born == step_ ? Phase::enter : Phase::stay, key, pair, nullptr));
      return false;
    }
    if (pair.entered) events.push_back(make_event(Phase::exit, key, pair, nullptr));
    return true;
  });
  send(std::move(events));
}

void TriggerTracker::collider_removed(Collider& collider, bool announce) {
  // An object being destroyed still reads as active while it goes; it hears nothing more.
  const bool going = announce && being_destroyed(*collider.game_object());
  std::vector<Event> exits;
  std::erase_if(pairs_, [&](const auto& entry) {
    const Pair& pair = entry.second;
    if (pair.trigger != &collider && pair.other != &collider) return false;
    if (!announce || !pair.entered) return true;
    Event exit = make_event(Phase::exit, entry.first, pair, &collider);
    if (going) (pair.trigger == &collider ? exit.trigger_side : exit.other_side) = Side{};
    exits.push_back(std::move(exit));
    return true;
  });
  send(std::move(exits));
}

void TriggerTracker::clear() {
  triggers_.clear();
  riders_.clear();
  found_stale_ = true;
  pairs_.clear();
  contacts_.clear();
  queued_.clear();
}

TriggerTracker::Event TriggerTracker::make_event(Phase phase, const Key& key, const Pair& pair,
                                                 const Collider* removed) {
  return Event{phase,
               key,
               std::static_pointer_cast<Collider>(pair.trigger->shared_from_this()),
               std::static_pointer_cast<Collider>(pair.other->shared_from_this()),
               pair.trigger->generation_,
               pair.other->generation_,
               side_of(*pair.trigger),
               side_of(*pair.other),
               removed,
               {pair.trigger->game_object()->id(), pair.other->game_object()->id(),
                pair.trigger->serial_, pair.other->serial_}};
}

TriggerTracker::Side TriggerTracker::side_of(const Collider& collider) {
  GameObject* own = collider.game_object();
  Side side{own->weak_from_this()};
  if (const RigidBody* body = collider.attached_rigidbody())
    if (GameObject* carrier = body->game_object(); carrier && carrier != own)
      side[1] = carrier->weak_from_this();
  return side;
}

bool TriggerTracker::still_valid(const Event& event) {
  auto valid = [&](const Collider& c, unsigned long long generation) {
    if (&c == event.removed) return c.game_object() != nullptr;
    return c.world_ != nullptr && c.generation_ == generation;
  };
  return valid(*event.trigger, event.trigger_generation) &&
         valid(*event.other, event.other_generation);
}

void TriggerTracker::deliver(const Side& side, Phase phase, Collider& other) {
  for (const std::weak_ptr<GameObject>& weak : side) {
    std::shared_ptr<GameObject> object = weak.lock();
    if (!object || object->destroyed()) continue;
    // A handler may add or remove components; walk a list made first (in storage kept from the
    // last walk) of those whose type has a hook for the event.
    std::vector<std::shared_ptr<Component>> hearers = std::move(walked_);
    for (const auto& c : object->components())
      if (c->hears_trigger(phase)) hearers.push_back(c);
    for (const auto& c : hearers) {
      if (!c->alive() || !c->is_active_and_enabled()) continue;
      switch (phase) {
        case Phase::enter:
          c->on_trigger_enter(other);
          break;
        case Phase::stay:
          c->on_trigger_stay(other);
          break;
        case Phase::exit:
          c->on_trigger_exit(other);
          break;
      }
    }
    hearers.clear();
    walked_ = std::move(hearers);
  }
}

void TriggerTracker::send(std::vector<Event> events) {
  std::sort(events.begin(), events.end(),
            [](const Event& a, const Event& b) { return a.order < b.order; });
  if (sending_) {
    queued_.insert(queued_.end(), events.begin(), events.end());
    return;
  }
  sending_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{sending_};
  while (!events.empty()) {
    for (const Event& e : events) {
      if (!still_valid(e)) continue;
      if (e.phase == Phase::enter)
        if (auto pair = pairs_.find(e.key); pair != pairs_.end()) pair->second.entered = true;
      // Both sides hear it even when the first side's handler removes a collider;
      // that removal's exit follows.
      deliver(e.trigger_side, e.phase, *e.other);
      deliver(e.other_side, e.phase, *e.trigger);
    }
    events = std::exchange(queued_, {});
  }
}

}  // namespace engine
