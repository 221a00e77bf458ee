#include "vehicle/car_controller.h"

#include "engine/reflect/registry.h"

namespace vehicle {

std::weak_ptr<engine::Component>& CarController::active_slot() {
  static std::weak_ptr<engine::Component> slot;
  return slot;
}

CarController* CarController::active() {
  auto c = active_slot().lock();
  return c && c->alive() ? static_cast<CarController*>(c.get()) : nullptr;
}

void CarController::on_enable() { active_slot() = weak_from_this(); }

REGISTER_COMPONENT(CarController, "CarController") { t.field("fuel_input", &CarController::fuel_input); }

}  // namespace vehicle
