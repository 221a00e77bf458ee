#pragma once
// The UI of the running scene: the screen it is laid out on, what is drawn
// in which order, what the pointer hits, and the pointer's presses, clicks
// and drags. The window backend sets the screen size; headless runs keep
// 1280x720. Pointer input fed to engine/input reaches the UI as each frame
// begins; tests and tools may also call pointer_down/move/up directly.
//
// Draw order: canvases by sort order (ties in scene order), each canvas depth
// first with parents before children and later siblings over earlier ones.
// The pointer hits the topmost raycast-target graphic under it; a press goes
// to the nearest element on the way up that takes presses, a drag to the
// nearest that takes drags. A click is a press and release on the same
// element; a drag that starts (past drag_threshold) on another element
// cancels the press.
//
// Keyboard and gamepad focus: arrows or the d-pad move the focus to the
// nearest element that way, Tab (Shift+Tab) walks the screen in reading order,
// Enter or A presses the focused button, and Escape or B presses the cancel
// button on show (a screen's Back). Only elements the pointer could reach
// take the focus, so a popup keeps it to itself; left and right move a
// focused slider. The focus shows once a key moves it and hides at the next
// pointer press.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/frame/engine.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/rect.h"

namespace engine {

class Graphic;
class GameObject;
class Selectable;

enum class NavCommand { up, down, left, right, next, previous, submit, cancel };

inline constexpr glm::vec2 kDefaultScreenSize{1280.0f, 720.0f};

// The UI system's screen size, or the default when there is no UI system yet.
glm::vec2 ui_screen_size();

struct UiDrawItem {
  Graphic* graphic;
  Rect rect;
};

class UiSystem : public System {
 public:
  static constexpr SystemSlot kSlot = SystemSlot::ui;
  static UiSystem& get() { return Engine::get().system<UiSystem>(); }

  glm::vec2 screen_size() const { return screen_size_; }
  void set_screen_size(glm::vec2 size) { screen_size_ = size; }
  float drag_threshold = 10.0f;  // pixels from the press before a drag starts

  // Every visible graphic with its screen rect, back to front.
  std::vector<UiDrawItem> draw_list() const;
  // The topmost raycast target under the point, or nullptr.
  Graphic* pick(glm::vec2 screen_point) const;
  bool pointer_over_ui() const { return pick(pointer_position_) != nullptr; }
  glm::vec2 pointer_position() const { return pointer_position_; }

  void pointer_down(glm::vec2 point);
  void pointer_move(glm::vec2 point);
  void pointer_up(glm::vec2 point);

  // Clicks the Button on the object as a pointer would (QA "press PATH").
  // Returns why it could not, or which of its bindings failed; empty on success.
  std::string press(GameObject& object);

  Selectable* focused() const;
  bool focus_shown() const { return focus_shown_ && focused(); }
  void set_focus(Selectable* selectable);
  void navigate(NavCommand command);
  // A control waiting for a key to bind asks this every frame: the next frame's keys
  // and pad buttons then steer no focus and press no button.
  void capture_keys_next_frame() { keys_captured_ = true; }
  // Usable, navigable elements a pointer could reach, in reading order.
  std::vector<Selectable*> focus_candidates() const;

  void begin_frame() override;
  void scene_unloaded() override;

 private:
  void read_navigation();
  void move_focus(glm::vec2 direction, const std::vector<Selectable*>& candidates);
  bool reachable(const Selectable& s, const std::vector<UiDrawItem>& items) const;
  PointerEvent event(glm::vec2 delta = glm::vec2(0.0f)) const;
  void update_hover();
  void start_drag(const PointerEvent& e);

  glm::vec2 screen_size_ = kDefaultScreenSize;
  glm::vec2 pointer_position_{0.0f};
  glm::vec2 press_position_{0.0f};
  glm::vec2 last_drag_delta_{0.0f};
  bool pointer_held_ = false;
  bool dragging_ = false;
  Ref<PointerTarget> hovered_;
  Ref<PointerTarget> pressed_;
  Ref<PointerTarget> drag_target_;
  Ref<Selectable> focused_;
  bool keys_captured_ = false;
  bool focus_shown_ = false;
};

}  // namespace engine
