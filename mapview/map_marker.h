#pragma once
// A marker that the minimap shows at its object's position: a stop, a stand,
// a fuel point. A marker is shown while its component is enabled and its
// object active; remove_now() takes it off the minimap at once and for good
// (the object itself stays, and so does the component).
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Scene;
}

namespace mapview {

class MapMarker : public engine::Component {
 public:
  std::string icon;  // which picture the map view draws
  glm::vec4 color{1.0f};

  void remove_now() { removed_ = true; }
  bool removed() const { return removed_; }
  bool shown() const { return !removed_ && is_active_and_enabled(); }

 private:
  bool removed_ = false;
};

// The markers the minimap shows in a scene, in creation order; the map view draws these.
std::vector<MapMarker*> shown_markers(const engine::Scene& scene);

}  // namespace mapview
