/*
 * Converts between Key values and the names scripts use, through one table indexed by the enum's
 * value.
 */
#include "engine/input/key.h"

#include <array>

namespace engine {
namespace {

// Must follow the order of Key. An extra name fails to compile, but a dropped one shifts those
// after it and leaves an empty name at the end.
constexpr std::array<std::string_view, kKeyCount> kNames{
    "a",           "b",         "c",          "d",        "e",         "f",   "g",
    "h",           "i",         "j",          "k",        "l",         "m",   "n",
    "o",           "p",         "q",          "r",        "s",         "t",   "u",
    "v",           "w",         "x",          "y",        "z",         "0",   "1",
    "2",           "3",         "4",          "5",        "6",         "7",   "8",
    "9",           "space",     "enter",      "escape",   "backspace", "tab", "left shift",
    "right shift", "left ctrl", "right ctrl", "left alt", "right alt", "up",  "down",
    "left",        "right"};

}  // namespace

std::string_view key_name(Key key) {
  // Key::count and negative values, which wrap to huge indices, fall outside the table and give
  // "?".
  const auto index = static_cast<size_t>(key);
  return index < kNames.size() ? kNames[index] : std::string_view("?");
}

std::optional<Key> key_from_name(std::string_view name) {
  // The match is exact, so "Space" finds nothing.
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

}  // namespace engine
