#pragma once
// What the player is doing with keyboard, mouse, fingers and driving
// controls. The window backend (and tests) feed raw events in; game code reads
// held states, the edges of the current frame, axes and action values.
//
// Events fed between two frames take effect when the next frame begins and
// their edges (went down / went up) last exactly that frame; events fed during
// a frame wait for the next one. Action values are written and read at once;
// their edges also change only when a frame begins.
//
// Positions are pixels with the origin at the bottom-left of the window, y up
// (the backend flips SDL's y), the same as UI screen space.
//
// The state lives with the running engine (Engine::reset clears it). Reading
// never creates it; the first write does, so a system that writes input from
// its own frame hook should make sure the input exists beforehand (any
// Input::set_* or feed_* call outside a frame does).
#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/frame/engine.h"
#include "engine/input/action.h"
#include "engine/input/key.h"
#include "engine/input/pad_button.h"
#include "engine/input/pointer_input.h"
#include "engine/input/touch.h"

namespace engine {

enum class CursorLock { none, locked, confined };

// What the player last used: keys, a pad, a mouse click or a finger.
enum class InputDevice { none, keyboard, gamepad, pointer, touch };

// Pointer axes ("Mouse X", "Mouse Y") are pixels moved this frame times this.
inline constexpr float kMouseAxisScale = 0.1f;
inline constexpr int kMouseButtonCount = 3;  // 0 left, 1 right, 2 middle

class Input : public System {
 public:
  static constexpr SystemSlot kSlot = SystemSlot::input;
  static bool get_key(Key key);
  static bool get_key_down(Key key);
  static bool get_key_up(Key key);

  static bool get_pad_button(PadButton button);
  static bool get_pad_button_down(PadButton button);
  // A key or pad button that went down as this frame began (the first in order), for rebinding.
  static std::optional<Key> key_pressed();
  static std::optional<PadButton> pad_button_pressed();

  static bool get_mouse_button(int button);
  static bool get_mouse_button_down(int button);
  static bool get_mouse_button_up(int button);
  static glm::vec2 mouse_position();
  static glm::vec2 mouse_delta();  // pixels moved this frame

  // "Mouse X", "Mouse Y": pointer movement this frame (kMouseAxisScale per
  // pixel, y up). "Horizontal", "Vertical": arrows or A/D, S/W as -1, 0 or 1.
  // Any other name reads 0 and is reported once.
  static float get_axis(std::string_view name);

  static int touch_count();
  static Touch get_touch(int index);  // 0 <= index < touch_count()

  // The primary pointer's events of this frame, in order.
  static const std::vector<PointerInput>& pointer_events();

  // -1..1 (throttle, brake and the buttons use 0..1).
  static float get_action(Action action);
  static bool get_action_down(Action action);  // became pressed as this frame began
  static bool get_action_up(Action action);
  static void set_action(Action action, float value, InputSource source = InputSource::script);

  // Fed key and button presses, touches and gamepad actions say which device the
  // player holds (the on-screen controls show for fingers only).
  static InputDevice last_device();

  static CursorLock cursor_lock();
  static void set_cursor_lock(CursorLock lock);

  static void feed_key(Key key, bool down);
  static void feed_pad_button(PadButton button, bool down);
  static void feed_mouse_button(int button, bool down);
  static void feed_mouse_motion(glm::vec2 position);
  static void feed_touch(int finger_id, TouchPhase phase, glm::vec2 position);

  // Ends the previous frame's edges and applies what was fed since.
  void begin_frame() override;

 private:
  struct KeyEvent {
    Key key;
    bool down;
  };
  struct PadEvent {
    PadButton button;
    bool down;
  };
  struct ButtonEvent {
    int button;
    bool down;
  };
  struct MotionEvent {
    glm::vec2 position;
  };
  struct TouchEvent {
    int finger_id;
    TouchPhase phase;
    glm::vec2 position;
  };
  using Event = std::variant<KeyEvent, PadEvent, ButtonEvent, MotionEvent, TouchEvent>;

  // A held flag with the two edges of the current frame.
  struct Switch {
    bool held = false;
    bool down = false;
    bool up = false;
    void clear_edges() { down = up = false; }
    void set(bool pressed);
  };

  static const Input* current();
  static Input& writable();
  static const Switch* key_switch(Key key);
  static const Switch* mouse_switch(int button);
  static const Switch* pad_switch(PadButton button);
  static const Switch* action_switch(Action action);

  void apply(const KeyEvent& e);
  void apply(const PadEvent& e);
  void apply(const ButtonEvent& e);
  void apply(const MotionEvent& e);
  void apply(const TouchEvent& e);
  float action_value(Action action) const;
  void update_action_edges();
  void age_touches();

  std::vector<Event> pending_;
  std::array<Switch, kKeyCount> keys_;
  std::array<Switch, kMouseButtonCount> mouse_;
  std::array<Switch, kPadButtonCount> pad_;
  glm::vec2 mouse_position_{0.0f};
  glm::vec2 mouse_delta_{0.0f};
  bool has_mouse_position_ = false;
  std::vector<Touch> touches_;
  std::vector<PointerInput> pointer_events_;
  std::array<std::array<float, kActionCount>, kInputSourceCount> actions_{};
  std::array<Switch, kActionCount> action_switches_;
  CursorLock cursor_lock_ = CursorLock::none;
  InputDevice last_device_ = InputDevice::none;
};

}  // namespace engine
