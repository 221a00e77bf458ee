#include "vehicle/car_camera.h"

#include "engine/reflect/registry.h"

namespace vehicle {

REGISTER_COMPONENT(CarCamera, "CarCamera") {}

}  // namespace vehicle
