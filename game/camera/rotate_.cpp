/*
 * Enabling picks the driven bus out of the holder, freezes it and stores it in target; update
 * circles whatever target holds, and disabling unfreezes that same object. The vehicle camera sits
 * on this component's own object, so it is switched there and not on the bus.
 */
#include "game/camera/rotate_.h"

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/rigid_body.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"
#include "game/level/Game_Manager.h"
#include "vehicle/car_camera.h"

std::shared_ptr<rotate_> rotate_::instance;

namespace {

void set_vehicle_camera(engine::GameObject& object, bool enabled) {
  if (auto* camera = object.get_component<vehicle::CarCamera>()) camera->set_enabled(enabled);
}

// Frozen means kinematic here; an empty reference or an object without a rigid body is passed
// over.
void set_frozen(const engine::Ref<engine::GameObject>& object, bool frozen) {
  engine::GameObject* o = object.get();
  if (!o) return;
  if (auto* body = o->get_component<engine::RigidBody>()) body->set_kinematic(frozen);
}

}  // namespace

void rotate_::on_enable() {
  set_vehicle_camera(*game_object(), false);
  instance = std::static_pointer_cast<rotate_>(shared_from_this());
  // From here on a missing manager, holder or model ends the setup early, with the vehicle camera
  // already off and instance already set.
  Game_Manager* gm = Game_Manager::instance.get();
  engine::GameObject* holder = bus.get();
  if (!gm || !holder) return;
  // The bus number is used directly as a child index, so the order of the holder's children
  // matters.
  engine::Transform* model = holder->transform().child(gm->bus_to_use);
  if (!model) return;
  target.reset(&model->game_object());
  set_frozen(target, true);
}

void rotate_::update() {
  engine::GameObject* circled = target.get();
  if (!circled) return;
  transform().rotate_around(circled->transform().position(), {0.0f, 1.0f, 0.0f},
                            factor_ * engine::Time::delta_time());
}

void rotate_::on_disable() {
  set_frozen(target, false);
  set_vehicle_camera(*game_object(), true);
}

REGISTER_COMPONENT(rotate_, "rotate_") {
  t.field("target", &rotate_::target)
      .field("factor_", &rotate_::factor_)
      .field("bus", &rotate_::bus)
      .instance_field("instance", &rotate_::instance);
}
