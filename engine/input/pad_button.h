#pragma once
// Gamepad buttons the game can ask about: the menus use the d-pad, A and B;
// the driving controls may be bound to any of them.
#include <optional>
#include <string_view>

namespace engine {

enum class PadButton {
  a,
  b,
  x,
  y,
  back,
  start,
  left_shoulder,
  right_shoulder,
  dpad_up,
  dpad_down,
  dpad_left,
  dpad_right,
  count
};

inline constexpr int kPadButtonCount = static_cast<int>(PadButton::count);

std::string_view pad_button_name(PadButton button);  // "a", "start", "left shoulder", "dpad up"
std::optional<PadButton> pad_button_from_name(std::string_view name);

}  // namespace engine
