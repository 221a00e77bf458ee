/*
 * Passes pointer events on to a CustomCamera, treating drags and their end alike. The moving flag
 * is not tested here: CustomCamera::OnDrag reads it from the instance registered last by
 * on_enable, so that area's flag decides for events from any area.
 */
#include "game/camera/CameraDrag.h"

#include "engine/reflect/registry.h"
#include "game/camera/CustomCamera.h"

std::shared_ptr<CameraDrag> CameraDrag::instance;

void CameraDrag::on_enable() {
  instance = std::static_pointer_cast<CameraDrag>(shared_from_this());
}

void CameraDrag::dragged(const engine::PointerEvent& e) {
  forward(e);
}

void CameraDrag::drag_ended(const engine::PointerEvent& e) {
  forward(e);
}

void CameraDrag::forward(const engine::PointerEvent& e) {
  if (CustomCamera* camera = customCamera.get()) camera->OnDrag(e);
}

REGISTER_COMPONENT(CameraDrag, "CameraDrag") {
  t.field("moving", &CameraDrag::moving)
      .field("customCamera", &CameraDrag::customCamera)
      .method("can_rotate", &CameraDrag::can_rotate)
      .method("canot_rotate", &CameraDrag::canot_rotate)
      .instance_field("instance", &CameraDrag::instance);
}
