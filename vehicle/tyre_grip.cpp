/*
 * Registers TyreGrip and its per-surface grip values as named float fields with the reflection
 * registry.
 */
#include "vehicle/tyre_grip.h"

#include "engine/reflect/registry.h"

namespace vehicle {

REGISTER_COMPONENT(TyreGrip, "TyreGrip") {
  t.field<float>("asphalt", &TyreGrip::asphalt)
      .field<float>("snow", &TyreGrip::snow)
      .field<float>("ice", &TyreGrip::ice)
      .field<float>("sand", &TyreGrip::sand);
}

}  // namespace vehicle
