#pragma once
// The bus's own chase camera, on the driving camera object. Game code only
// switches it off while a scripted camera takes over, and on again after.
#include "engine/core/component.h"

namespace vehicle {

class CarCamera : public engine::Component {};

}  // namespace vehicle
