#pragma once
// What each driving control is bound to on the keyboard and on a gamepad. The
// window back end reads these to turn keys and buttons into actions; the
// settings panel rebinds them. A key or button serves one control only: a
// binding that would share it is refused. Saved in the settings as
// "key.<control>" (key names joined by ",") and "pad.<control>".
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/key.h"
#include "engine/input/pad_button.h"

namespace engine {

class Settings;

enum class Control {
  accelerate,
  brake,
  steer_left,
  steer_right,
  handbrake,
  horn,
  camera,
  pause,
  count
};

inline constexpr int kControlCount = static_cast<int>(Control::count);

std::string_view control_name(Control control);  // "accelerate", "steer left", ...
std::optional<Control> control_from_name(std::string_view name);

class Bindings {
 public:
  Bindings() { reset_defaults(); }

  // Arrows or WASD, Space brakes, H horn, C camera, Escape pause; on the pad
  // A handbrake, Y horn, X camera, Start pause (the sticks and triggers drive).
  void reset_defaults();

  const std::vector<Key>& keys(Control control) const { return keys_[index(control)]; }
  std::optional<PadButton> pad(Control control) const { return pad_[index(control)]; }
  std::optional<Control> control_of(Key key) const;
  std::optional<Control> control_of(PadButton button) const;

  // Binds the control to this key alone. When another control already has the
  // key nothing changes and that control is returned.
  std::optional<Control> bind_key(Control control, Key key);
  std::optional<Control> bind_pad(Control control, PadButton button);

  // Reads the saved bindings over the defaults; a saved binding that names an
  // unknown key or clashes with another is ignored.
  void load(const Settings& settings);
  void save(Settings& settings) const;

 private:
  static size_t index(Control c) { return static_cast<size_t>(c); }

  std::array<std::vector<Key>, kControlCount> keys_;
  std::array<std::optional<PadButton>, kControlCount> pad_;
};

// The bindings the game runs with.
Bindings& bindings();

}  // namespace engine
