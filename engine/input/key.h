#pragma once
// Keyboard keys the game can ask about, independent of the window backend,
// which maps its own key codes onto these.
#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class Key {
  a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
  digit0, digit1, digit2, digit3, digit4, digit5, digit6, digit7, digit8, digit9,
  space, enter, escape, backspace, tab,
  left_shift, right_shift, left_ctrl, right_ctrl, left_alt, right_alt,
  up, down, left, right,
  count
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::count);

// Names as scripts write them: "a", "7", "space", "escape", "left shift", "up".
std::string_view key_name(Key key);
std::optional<Key> key_from_name(std::string_view name);

}  // namespace engine
