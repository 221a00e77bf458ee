#pragma once
// The on-screen driving controls. DriveControls sits on the controls' root
// object and writes what its DriveButtons hold into the driving actions (as
// the screen's input source): accelerator, brake, steer left and right,
// handbrake, horn and camera. A button is held while the mouse (or the
// primary pointer) presses it, or while any finger is on it, so one thumb can
// steer while the other holds the accelerator. Hiding the controls lets go of
// everything they held.
//
// A DriveButton is also a Button, so dashboard buttons (pause, camera switch)
// can bind on_click in scene data. Pressing any of them restarts its
// click-sound object while the game's click-sound rule allows it.
//
// The player's "touch_controls" setting chooses whether the buttons that drive
// (every DriveButton with an action) show: "always", "never", or "auto", which
// shows them once a finger touches the screen and hides them again when the
// keyboard or a pad is used. Dashboard buttons without an action always show.
#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/reflect/field_codec.h"
#include "engine/ui/button.h"

namespace vehicle {

enum class DriveAction { none, throttle, brake, steer_left, steer_right, handbrake, horn, camera };

}  // namespace vehicle

template <>
struct engine::EnumNames<vehicle::DriveAction> {
  static constexpr std::array<std::string_view, 8> names{
      "none", "throttle", "brake", "steer_left", "steer_right", "handbrake", "horn", "camera"};
};

namespace vehicle {

class DriveButton : public engine::Button {
 public:
  // Held, not pressed: the keys drive the bus instead of moving a focus over these.
  DriveButton() { navigable = false; }

  // Whether a press plays its click sound now; the game installs its rule (by default, always).
  using ClickSoundRule = std::function<bool()>;
  static void set_click_sound_rule(ClickSoundRule rule);

  DriveAction action = DriveAction::none;
  engine::Ref<engine::GameObject> click_sound;

  bool held() const { return pointer_held_ || touched_; }

  void pointer_down(const engine::PointerEvent& e) override;
  void pointer_up(const engine::PointerEvent& e) override;
  void on_disable() override;
  // Whether a finger is on the button (DriveControls asks the touches every frame).
  void set_touched(bool touched);

  static void describe(engine::TypeBuilder<DriveButton>& t);

 private:
  void set_held(bool pointer, bool touch);

  bool pointer_held_ = false;
  bool touched_ = false;
};

class DriveControls : public engine::Component {
 public:
  // Writes the held buttons into the driving actions (zeros while hidden).
  void refresh();

  void update() override;
  void on_disable() override;

 private:
  bool driving_buttons_wanted() const;

  bool touches_seen_ = false;  // a finger was down last frame: buttons may need letting go
  std::optional<bool> shown_;  // whether the buttons were last shown, once known
};

}  // namespace vehicle
