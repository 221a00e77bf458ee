#include "mapview/map_view.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace mapview {

std::function<int()>& MapView::selected_bus() {
  static std::function<int()> hook = [] { return 0; };
  return hook;
}

void MapView::awake() {
  engine::GameObject* holder = bus.get();
  if (!holder) return;
  if (engine::Transform* model = holder->transform().child(selected_bus()()))
    target.reset(&model->game_object());
}

void MapView::late_update() {
  engine::GameObject* followed = target.get();
  if (!followed) return;
  const glm::vec3 at = followed->transform().position();
  transform().set_position({at.x, transform().position().y, at.z});
}

REGISTER_COMPONENT(MapView, "MapView") {
  t.field("bus", &MapView::bus).field("target", &MapView::target);
}

}  // namespace mapview
