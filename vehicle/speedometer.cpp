/*
 * Polls the active car on each update and writes its speed to whichever of the two widgets is set;
 * either may be missing.
 */
#include "vehicle/speedometer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/reflect/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "vehicle/car_controller.h"

namespace vehicle {

void Speedometer::update() {
  const CarController* car = CarController::active();
  const float speed = car ? car->speed() : 0.0f;
  if (engine::Text* text = readout.get()) text->text = std::to_string(std::lround(speed));
  if (engine::Image* dial = needle.get()) {
    // The fallback of 1 avoids dividing by zero without a car or a top speed.
    const float top = car && car->top_speed > 0.0f ? car->top_speed : 1.0f;
    // At half the top speed and a dial_share of 0.75 the fill is 0.375.
    dial->set_fill_amount(std::clamp(speed / top, 0.0f, 1.0f) * dial_share);
  }
}

REGISTER_COMPONENT(Speedometer, "Speedometer") {
  t.field("readout", &Speedometer::readout)
      .field("needle", &Speedometer::needle)
      .field("dial_share", &Speedometer::dial_share);
}

}  // namespace vehicle
