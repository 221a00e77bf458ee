/*
 * Translates SDL events into calls on Input by two routes: raw keys, pointer, touches and pad
 * buttons go through the feed functions, and driving actions through set_action. Keys and pad
 * buttons reach their actions through the player's bindings, while the stick and triggers are tied
 * to fixed ones. Keyboard actions are worked out again from the held_ set after a key changes,
 * whereas gamepad actions come straight from the event at hand.
 */
#include "engine/platform/sdl_input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/input/bindings.h"
#include "engine/input/input.h"

namespace engine {
namespace {

// SDL's letter and digit codes are consecutive characters, so an offset does for them, provided
// Key lists its letters and digits in the same order: SDLK_d lies 3 past SDLK_a and gives Key::a +
// 3. A key that is neither in those ranges nor in the table gives nullopt.
std::optional<Key> key_of(SDL_Keycode code) {
  if (code >= SDLK_a && code <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::a) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::digit0) + (code - SDLK_0));
  static const std::map<SDL_Keycode, Key> named = {{SDLK_SPACE, Key::space},
                                                   {SDLK_RETURN, Key::enter},
                                                   {SDLK_ESCAPE, Key::escape},
                                                   {SDLK_BACKSPACE, Key::backspace},
                                                   {SDLK_TAB, Key::tab},
                                                   {SDLK_LSHIFT, Key::left_shift},
                                                   {SDLK_RSHIFT, Key::right_shift},
                                                   {SDLK_LCTRL, Key::left_ctrl},
                                                   {SDLK_RCTRL, Key::right_ctrl},
                                                   {SDLK_LALT, Key::left_alt},
                                                   {SDLK_RALT, Key::right_alt},
                                                   {SDLK_UP, Key::up},
                                                   {SDLK_DOWN, Key::down},
                                                   {SDLK_LEFT, Key::left},
                                                   {SDLK_RIGHT, Key::right}};
  auto it = named.find(code);
  return it == named.end() ? std::nullopt : std::optional<Key>(it->second);
}

std::optional<PadButton> pad_button_of(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::a;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::b;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::x;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::back;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::left_shoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::right_shoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::dpad_up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::dpad_down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::dpad_left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::dpad_right;
    default:
      return std::nullopt;
  }
}

// The action a button-like control drives (steering is two controls on one axis).
std::optional<Action> action_of(Control control) {
  switch (control) {
    case Control::accelerate:
      return Action::throttle;
    case Control::brake:
      return Action::brake;
    case Control::handbrake:
      return Action::handbrake;
    case Control::horn:
      return Action::horn;
    case Control::camera:
      return Action::camera;
    case Control::pause:
      return Action::pause;
    // The two steering controls land here, so update_keyboard_actions() sets that axis itself, and
    // a pad button bound to steering sets no action.
    default:
      return std::nullopt;
  }
}

}  // namespace

// SDL announces controllers that are already plugged in as added devices too, so handle() opens
// them and nothing is listed here.
SdlInput::SdlInput() {
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlInput::~SdlInput() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::handle(const SDL_Event& event, int window_height) {
  // SDL counts y down from the top: in a window 600 high, y 100 becomes 500.
  const auto flip = [&](int x, int y) {
    return glm::vec2(static_cast<float>(x), static_cast<float>(window_height - y));
  };
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handle_key(event.key);
      break;
    case SDL_MOUSEMOTION:
      Input::feed_mouse_motion(flip(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // The position goes first, so the button change is met with the pointer where it happened.
      Input::feed_mouse_motion(flip(event.button.x, event.button.y));
      Input::feed_mouse_button(event.button.button - 1, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window, so they are scaled up: y 0.25 at
      // height 600 becomes 450 after the flip. If the window is not found, w stays 0 and so does
      // x.
      int w = 0;
      if (SDL_Window* window = SDL_GetWindowFromID(event.tfinger.windowID))
        SDL_GetWindowSize(window, &w, nullptr);
      glm::vec2 p(event.tfinger.x * static_cast<float>(w),
                  (1.0f - event.tfinger.y) * static_cast<float>(window_height));
      TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::began
                         : event.type == SDL_FINGERUP ? TouchPhase::ended
                                                      : TouchPhase::moved;
      Input::feed_touch(static_cast<int>(event.tfinger.fingerId), phase, p);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Here the event carries a device index, but on removal an instance id, hence the search
      // through the open handles below. SDL sends axis and button events only for opened
      // controllers.
      if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which))
        controllers_.insert(c);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (SDL_GameController* c : controllers_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == event.cdevice.which) {
          SDL_GameControllerClose(c);
          // Erasing invalidates the loop's iterator, so the break must follow at once.
          controllers_.erase(c);
          break;
        }
      break;
    case SDL_CONTROLLERAXISMOTION:
      handle_controller_axis(event.caxis);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      handle_controller_button(event.cbutton);
      break;
    default:
      break;
  }
}

void SdlInput::handle_key(const SDL_KeyboardEvent& key) {
  if (key.repeat) return;
  const bool down = key.type == SDL_KEYDOWN;
  if (auto k = key_of(key.keysym.sym)) Input::feed_key(*k, down);
  if (auto k = key_of(key.keysym.sym)) {
    if (down)
      held_.insert(*k);
    else
      held_.erase(*k);
  }
  update_keyboard_actions();
}

// Works from the whole set of held keys, not just the one that changed, since a control can have
// several: letting go of W while the up arrow is still held must leave the throttle at 1. Bindings
// are read anew on each call.
void SdlInput::update_keyboard_actions() {
  auto held = [&](Control control) {
    for (Key key : bindings().keys(control))
      if (held_.contains(key)) return 1.0f;
    return 0.0f;
  };
  const auto k = InputSource::keyboard;
  for (int c = 0; c < kControlCount; ++c)
    if (auto action = action_of(static_cast<Control>(c)))
      Input::set_action(*action, held(static_cast<Control>(c)), k);
  // Left and right held together cancel out to 0.
  Input::set_action(Action::steer, held(Control::steer_right) - held(Control::steer_left), k);
}

// Turns a raw axis value into -1 to 1. With the dead zone at 0.15, a raw 16384 is about 0.5 and
// gives 0.35 / 0.85, about 0.41, while full travel still gives 1. The clamp is for -32768, which
// would otherwise fall just below -1.
float SdlInput::shaped(Sint16 raw) const {
  float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  float magnitude = std::abs(v);
  if (magnitude < dead_zone) return 0.0f;
  // Rescale so the input starts from 0 at the edge of the dead zone.
  return std::copysign((magnitude - dead_zone) / (1.0f - dead_zone), v);
}

void SdlInput::handle_controller_axis(const SDL_ControllerAxisEvent& axis) {
  const auto g = InputSource::gamepad;
  switch (axis.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      Input::set_action(Action::steer, shaped(axis.value), g);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      Input::set_action(Action::throttle, shaped(axis.value), g);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      Input::set_action(Action::brake, shaped(axis.value), g);
      break;
    default:
      break;
  }
}

// The raw button is fed whether or not it is bound; the action is set only if each lookup in turn
// succeeds: pad button, control, action.
void SdlInput::handle_controller_button(const SDL_ControllerButtonEvent& button) {
  const auto pad = pad_button_of(static_cast<SDL_GameControllerButton>(button.button));
  if (pad) Input::feed_pad_button(*pad, button.state == SDL_PRESSED);
  const auto control = pad ? bindings().control_of(*pad) : std::nullopt;
  const auto action = control ? action_of(*control) : std::nullopt;
  if (action)
    Input::set_action(*action, button.state == SDL_PRESSED ? 1.0f : 0.0f, InputSource::gamepad);
}

}  // namespace engine
