#pragma once
// A UI area that receives drags (the camera orbit, drag-to-spin showcases).
// Game code either subclasses it and overrides drag_began / dragged /
// drag_ended, or attaches functions to the on_* hooks, which the default
// overrides call. Deltas are screen pixels, y up. The end-of-drag event
// carries the drag's last movement.
#include <functional>
#include <glm/glm.hpp>

#include "engine/ui/pointer_target.h"

namespace engine {

class DragArea : public PointerTarget {
 public:
  using Hook = std::function<void(const PointerEvent&)>;
  Hook on_begin_drag;
  Hook on_drag;
  Hook on_end_drag;

  bool dragging() const { return dragging_; }
  glm::vec2 last_delta() const { return last_delta_; }
  // Movement of the drag during the current frame; zero on frames it did not move.
  glm::vec2 frame_delta() const;

  bool takes_drag() const final { return true; }
  void begin_drag(const PointerEvent& e) final;
  void drag(const PointerEvent& e) final;
  void end_drag(const PointerEvent& e) final;
  void on_disable() override { dragging_ = false; }

 protected:
  virtual void drag_began(const PointerEvent& e) { call(on_begin_drag, e); }
  virtual void dragged(const PointerEvent& e) { call(on_drag, e); }
  virtual void drag_ended(const PointerEvent& e) { call(on_end_drag, e); }

 private:
  static void call(const Hook& hook, const PointerEvent& e) {
    if (hook) hook(e);
  }

  bool dragging_ = false;
  glm::vec2 last_delta_{0.0f};
  glm::vec2 frame_delta_{0.0f};
  unsigned long long frame_ = 0;  // frame that frame_delta_ belongs to
};

}  // namespace engine
