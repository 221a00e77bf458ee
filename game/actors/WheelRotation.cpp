#include "game/actors/WheelRotation.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"

namespace {
constexpr float kDegreesPerFrameTime = 500.0f;
// The one time scale at which wheels stand still.
constexpr float kStillTimeScale = 0.000001f;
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
  for (WheelRotation* wheel : object.get_components_in_children<WheelRotation>())
    wheel->set_enabled(!held);
}

REGISTER_COMPONENT(WheelRotation, "WheelRotation") {
  t.field("speed", &WheelRotation::speed);
}
