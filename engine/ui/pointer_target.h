#pragma once
// A UI element that reacts to the pointer. The UI system hits a graphic and
// hands the press to the nearest element on the way up that takes presses,
// and a drag to the nearest that takes drags, so a button inside a scroll
// view clicks on a tap and scrolls the view on a drag (a drag that goes to
// another element cancels the press).
#include "engine/core/component.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class PointerTarget : public Component {
 public:
  virtual bool takes_press() const { return false; }
  virtual bool takes_drag() const { return false; }
  // A drag that starts with the first movement instead of after the drag threshold.
  virtual bool drags_at_once() const { return false; }

  virtual void pointer_enter(const PointerEvent&) {}
  virtual void pointer_exit(const PointerEvent&) {}
  virtual void pointer_down(const PointerEvent&) {}
  virtual void pointer_up(const PointerEvent&) {}
  // Down and up on this element, with no drag elsewhere in between.
  virtual void pointer_click(const PointerEvent&) {}
  virtual void begin_drag(const PointerEvent&) {}
  virtual void drag(const PointerEvent&) {}
  virtual void end_drag(const PointerEvent&) {}
};

}  // namespace engine
