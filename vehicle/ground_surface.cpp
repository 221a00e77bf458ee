/*
 * Looks the surface name up on each call, so a name changed at run time counts from the next one.
 */
#include "vehicle/ground_surface.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"

namespace vehicle {

Surface GroundSurface::kind() const {
  if (auto known = surface_named(surface)) return *known;
  // One warning per component, however often the tyres ask.
  if (!reported_) {
    reported_ = true;
    engine::warn("GroundSurface on \"" + game_object()->name + "\": field surface: \"" + surface +
                 "\" is not asphalt, snow, ice or sand; taken as asphalt");
  }
  return Surface::asphalt;
}

REGISTER_COMPONENT(GroundSurface, "GroundSurface") {
  t.field("surface", &GroundSurface::surface)
      .field("rolling_resistance", &GroundSurface::rolling_resistance);
}

}  // namespace vehicle
