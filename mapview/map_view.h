#pragma once
// The minimap's view, on its top-down camera: when created it takes as its
// target the selected bus model, child number selected_bus() of `bus` (the
// holder of every bus model), and from then on keeps the view centred over
// it at the camera's own height. The game says which bus is selected.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

namespace mapview {

class MapView : public engine::Component {
 public:
  engine::Ref<engine::GameObject> bus;
  engine::Ref<engine::GameObject> target;

  // Index of the selected bus among the children of `bus`; the game installs it.
  static std::function<int()>& selected_bus();

  void awake() override;
  void late_update() override;
};

}  // namespace mapview
