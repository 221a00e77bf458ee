#pragma once
// Gamepad buttons the game can ask about (menus use the d-pad, A and B).
#include <optional>
#include <string_view>

namespace engine {

enum class PadButton { a, b, x, y, start, back, dpad_up, dpad_down, dpad_left, dpad_right, count };

inline constexpr int kPadButtonCount = static_cast<int>(PadButton::count);

// Names as scripts write them: "a", "b", "start", "dpad up".
std::string_view pad_button_name(PadButton button);
std::optional<PadButton> pad_button_from_name(std::string_view name);

}  // namespace engine
