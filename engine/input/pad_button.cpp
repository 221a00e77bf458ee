/*
 * Looks up a gamepad button's name by its enum value, and finds a button by searching the same
 * table.
 */
#include "engine/input/pad_button.h"

#include <array>

namespace engine {
namespace {

constexpr std::array<std::string_view, kPadButtonCount> kNames{
    "a", "b", "x", "y", "start", "back", "dpad up", "dpad down", "dpad left", "dpad right"};

}  // namespace

std::string_view pad_button_name(PadButton button) {
  // A negative value wraps to a huge index, so it fails the range check just as PadButton::count
  // does.
  const auto index = static_cast<size_t>(button);
  return index < kNames.size() ? kNames[index] : std::string_view("?");
}

std::optional<PadButton> pad_button_from_name(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<PadButton>(i);
  return std::nullopt;
}

}  // namespace engine
