#pragma once
// Driving actions: the values the vehicle reads, whoever produces them. Each
// source (keyboard, gamepad, on-screen controls, QA scripts) writes its own
// value, and an action reads as the source with the largest magnitude, so a
// released key does not cancel a pedal held on screen.
#include <optional>
#include <string_view>

namespace engine {

enum class Action { throttle, brake, steer, handbrake, horn, camera, pause, count };
enum class InputSource { keyboard, gamepad, screen, script, count };

inline constexpr int kActionCount = static_cast<int>(Action::count);
inline constexpr int kInputSourceCount = static_cast<int>(InputSource::count);

// An action counts as pressed from this value on (buttons write 0 or 1).
inline constexpr float kActionPressed = 0.5f;

std::string_view action_name(Action action);
std::optional<Action> action_from_name(std::string_view name);

}  // namespace engine
