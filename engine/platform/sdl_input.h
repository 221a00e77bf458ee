#pragma once
// Turns SDL's keyboard, mouse, touch and game-controller events into the
// input model: keys and pointer for the UI, and the driving actions through the
// player's bindings (by default arrows or WASD steer and throttle, space brakes,
// H horn, C camera, Escape pause).
#include <SDL2/SDL.h>

#include <set>

#include "engine/input/key.h"

namespace engine {

class SdlInput {
 public:
  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Stick and trigger travel below this reads as 0.
  float dead_zone = 0.15f;

  // Feeds one event; the window height flips SDL's y to the engine's y-up pixels.
  void handle(const SDL_Event& event, int window_height);

 private:
  void handle_key(const SDL_KeyboardEvent& key);
  void handle_controller_axis(const SDL_ControllerAxisEvent& axis);
  void handle_controller_button(const SDL_ControllerButtonEvent& button);
  void update_keyboard_actions();
  float shaped(Sint16 raw) const;

  std::set<Key> held_;
  std::set<SDL_GameController*> controllers_;
};

}  // namespace engine
