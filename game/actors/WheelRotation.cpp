#include "game/actors/WheelRotation.h"

#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"

namespace {
constexpr float kDegreesPerFrameTime = 500.0f;
// The one time scale at which wheels stand still.
constexpr float kStillTimeScale = 0.000001f;

// The wheels of each held car, found again only when something under the car changed: a car
// stands in its zone step after step, and a search of its parts each step added up.
struct HeldWheels {
  unsigned long long subtree_version;
  std::vector<WheelRotation*> wheels;
};

std::unordered_map<unsigned long long, HeldWheels>& held_cars() {
  static std::unordered_map<unsigned long long, HeldWheels> cars;  // by object id
  return cars;
}

const std::vector<WheelRotation*>& wheels_of_held(const engine::GameObject& car) {
  auto [entry, fresh] = held_cars().try_emplace(car.id());
  HeldWheels& held = entry->second;
  if (fresh || held.subtree_version != car.subtree_version()) {
    held.subtree_version = car.subtree_version();
    held.wheels = car.get_components_in_children<WheelRotation>();
  }
  return held.wheels;
}
}  // namespace

void WheelRotation::start() {
  speed = engine::Time::delta_time();
}

void WheelRotation::update() {
  if (engine::Time::time_scale() == kStillTimeScale) return;
  transform().rotate({speed * kDegreesPerFrameTime, 0.0f, 0.0f});
}

void WheelRotation::hold_traffic_car(engine::Collider& car, bool held) {
  engine::GameObject& object = *car.game_object();
  if (object.tag != "car1") return;
  if (!held) {
    held_cars().erase(object.id());
    for (WheelRotation* wheel : object.get_components_in_children<WheelRotation>())
      wheel->set_enabled(true);
    return;
  }
  if (!object.active_in_hierarchy()) return;
  for (WheelRotation* wheel : wheels_of_held(object)) wheel->set_enabled(false);
}

REGISTER_COMPONENT(WheelRotation, "WheelRotation") {
  t.field("speed", &WheelRotation::speed);
}
