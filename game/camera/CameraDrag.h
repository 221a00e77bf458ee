#pragma once
// The UI area that drags the chase rig's orbit: every drag and end-of-drag
// event goes unchanged to its CustomCamera, so the end of a drag applies the
// last movement once more. Drags count only while `moving` is set on the
// registered area.
#include <memory>

#include "engine/core/ref.h"
#include "engine/ui/drag_area.h"

class CustomCamera;

class CameraDrag : public engine::DragArea {
 public:
  static std::shared_ptr<CameraDrag> instance;

  bool moving = false;
  engine::Ref<CustomCamera> customCamera;

  void can_rotate() { moving = true; }
  void canot_rotate() { moving = false; }

  void on_enable() override;

 protected:
  void dragged(const engine::PointerEvent& e) override;
  void drag_ended(const engine::PointerEvent& e) override;

 private:
  void forward(const engine::PointerEvent& e);
};
