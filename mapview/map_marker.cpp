/*
 * Collects a scene's markers for the map view, leaving out those taken off by remove_now(), and
 * registers the icon and colour fields by name.
 */
#include "mapview/map_marker.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/reflect/registry.h"

namespace mapview {

std::vector<MapMarker*> shown_markers(const engine::Scene& scene) {
  std::vector<MapMarker*> out = scene.find_components<MapMarker>();
  std::erase_if(out, [](const MapMarker* m) { return m->removed(); });
  return out;
}

REGISTER_COMPONENT(MapMarker, "MapMarker") {
  t.field("icon", &MapMarker::icon);
  t.field("color", &MapMarker::color);
}

}  // namespace mapview
