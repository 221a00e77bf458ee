#pragma once
// Which colliders overlap each trigger, step by step, and the entry, stay and
// exit events that follow. Events are collected first and sent afterwards, so
// handlers may deactivate or destroy anything; an event whose collider left the
// world in the meantime is dropped.
#include <LinearMath/btVector3.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component.h"

class btCollisionObject;
class btCollisionWorld;

namespace engine {

class Collider;
class GameObject;

class TriggerTracker {
 public:
  // Tests every trigger among `colliders` against the world and sends this step's events.
  void update(btCollisionWorld& world, const std::vector<Collider*>& colliders);
  // The collider is leaving the world: every pair it is in ends, with exits when `announce`.
  void collider_removed(Collider& collider, bool announce);
  // A Bullet object came, went or took a new shape: no earlier contact answer holds.
  void shapes_changed() {
    contacts_.clear();
    objects_changed();
  }
  // A collider now rides on another body, or on none: the triggers and riders are found again.
  void objects_changed() { found_stale_ = true; }
  // Forgets every pair without sending anything (the scene is going).
  void clear();

 private:
  using Phase = TriggerPhase;
  using Key = std::pair<unsigned long long, unsigned long long>;  // collider serials, low first
  struct Pair {
    Collider* trigger;
    Collider* other;
    bool entered = false;                   // its entry went out, so its end must be told too
    unsigned long long born = 0, seen = 0;  // steps it was first and last found in
  };
  using Side = std::array<std::weak_ptr<GameObject>, 2>;  // objects that hear the event
  struct Event {
    Phase phase;
    Key key;
    std::shared_ptr<Collider> trigger, other;
    unsigned long long trigger_generation, other_generation;
    Side trigger_side, other_side;
    const Collider* removed;  // the collider whose removal ended the pair, if any
    std::array<unsigned long long, 4> order;
  };

  static Collider* as_whole(Collider& collider);
  // Both world poses of a trigger and an object near it, bit for bit.
  using Poses = std::array<std::uint32_t, 24>;
  using Near = std::pair<const btCollisionObject*, const btCollisionObject*>;
  // The narrow-phase answer for one trigger and one object near it: kept while neither moves
  // and no shape of the world changes, as a car held at a junction stays in its zone.
  struct Contact {
    Poses poses;
    std::vector<Collider*> hits;
    unsigned long long seen = 0;  // the last step that asked
  };

  // The world bounds of the riders as this step found them, in their order, with the order by
  // their low x and their widest x extent: a trigger on no body looks only at the riders whose
  // low x falls near its own.
  struct RiderBox {
    btVector3 low, high;
    btCollisionObject* object;
  };
  struct RiderBounds {
    std::vector<RiderBox> boxes;
    std::vector<unsigned> by_low_x;  // indices into boxes
    float widest = 0.0f;
    bool unbounded = false;     // a NaN bound: only the plain walk over all of them is sure
    std::vector<unsigned> met;  // storage for the riders one trigger meets
  };
  void measure_riders();
  // `riders`: the objects on a body, the only ones a trigger on no body can pair with.
  static void riders_meeting(const btVector3& low, const btVector3& high, RiderBounds& riders,
                             std::vector<btCollisionObject*>& out);
  void add_overlaps(btCollisionWorld& world, Collider& trigger, RiderBounds& riders);
  static Event make_event(Phase phase, const Key& key, const Pair& pair, const Collider* removed);
  static Side side_of(const Collider& collider);
  static bool still_valid(const Event& event);
  void deliver(const Side& side, Phase phase, Collider& other);
  void send(std::vector<Event> events);

  // The triggers among the world's colliders, in their order, and what rides on a body:
  // both change only when objects come, go or change body.
  void find_triggers_and_riders(btCollisionWorld& world, const std::vector<Collider*>& colliders);
  std::vector<Collider*> triggers_;
  std::vector<btCollisionObject*> riders_;
  RiderBounds rider_bounds_;  // storage kept between steps
  // Storage of add_overlaps: the objects near one trigger, and what it touches.
  std::vector<btCollisionObject*> nearby_;
  std::vector<Collider*> hits_;
  bool found_stale_ = true;

  std::map<Key, Pair> pairs_;
  std::map<Near, Contact> contacts_;  // as of the last step
  unsigned long long step_ = 0;
  std::vector<Event> queued_;                       // raised while sending, sent right after
  std::vector<std::shared_ptr<Component>> walked_;  // storage for deliver's list of hearers
  bool sending_ = false;
};

}  // namespace engine
