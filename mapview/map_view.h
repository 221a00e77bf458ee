#pragma once
// The minimap's view, on its top-down camera: when created it takes as its
// target the selected bus model, child number selected_bus() of `bus` (the
// holder of every bus model), and from then on keeps the view centred over
// it at the camera's own height. The game says which bus is selected.
//
// It also pins every shown map marker into the picture: a flat disc in the
// marker's colour, facing up a little below the camera, so only the view from
// above sees it. Stop, fuel and end pins beyond the edge of the round map sit
// on its rim, pointing the way; stand zones show only when in view.
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

namespace mapview {

class MapMarker;

class MapView : public engine::Component {
 public:
  engine::Ref<engine::GameObject> bus;
  engine::Ref<engine::GameObject> target;
  float pin_size = 0.07f;  // pin radius as a share of the view's half height
  float pin_depth = 5.0f;  // metres below the camera where the pins lie
  float rim = 0.82f;       // where far pins sit, as a share of the view's half height

  // Index of the selected bus among the children of `bus`; the game installs it.
  static std::function<int()>& selected_bus();

  // The pin drawn for a marker, or nullptr while it has none.
  engine::GameObject* pin_of(const MapMarker& marker) const;

  void awake() override;
  void late_update() override;
  void on_destroy() override;

 private:
  struct Pin {
    const MapMarker* key;  // compared first: a lookup locks no references but its match's
    engine::Ref<MapMarker> marker;
    engine::Ref<engine::GameObject> object;
  };

  void place_pins();
  engine::GameObject& pin_for(MapMarker& marker);
  glm::vec2 pin_spot(const MapMarker& marker, float half_height) const;

  std::vector<Pin> pins_;
};

}  // namespace mapview
