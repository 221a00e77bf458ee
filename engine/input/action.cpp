/*
 * Converts driving actions to their text names and back through one table, whose entries must stay
 * in the order of the enum because the position is the value.
 */
#include "engine/input/action.h"

#include <array>

namespace engine {
namespace {

constexpr std::array<std::string_view, kActionCount> kNames{
    "throttle", "brake", "steer", "handbrake", "horn", "camera", "pause"};

}  // namespace

std::string_view action_name(Action action) {
  const auto index = static_cast<size_t>(action);
  return index < kNames.size() ? kNames[index] : std::string_view("?");
}

std::optional<Action> action_from_name(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Action>(i);
  return std::nullopt;
}

}  // namespace engine
