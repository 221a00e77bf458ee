/*
 * Plays a level from start to result in fixed 1/60 s steps with the autopilot at the wheel, and
 * sums it up in a LevelResult. autoplay_level loads the route, raises the saved progress, starts
 * the level, then alternates pilot.steer with an engine frame until the log shows a win or a
 * failure. The log carries the outcome and the saved coin balance the earnings, so the state of
 * both is noted at the start and compared later. run_demo_tour repeats this for one level per mode
 * and turns the wins into an exit code.
 */
#include "app/autoplay.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/autopilot.h"
#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/platform/window.h"
#include "engine/scene/content.h"
#include "engine/ui/image.h"
#include "game/core/progress_keys.h"
#include "game/frontend/level_start.h"
#include "game/frontend/mode_selection.h"
#include "game/level/Game_Manager.h"
#include "game/level/TimeController.h"
#include "vehicle/car_controller.h"

namespace busway {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kLevelLimit = 600.0f;  // simulated seconds before a level counts as lost
constexpr int kResultFrames = 30;      // frames after the result, for the panel's reward
constexpr int kReportFrames = 600;
// The demo's tour: a short level of each mode (city, snow, desert, parking, stunt), as
// the level screen numbers them; each takes the autopilot 19 to 35 simulated seconds.
constexpr std::array<int, 5> kDemoLevels = {2, 1, 1, 1, 1};

std::string mode_name(int mode) {
  std::ifstream in(engine::content_dir() / "modes.json");
  const auto modes = nlohmann::json::parse(in, nullptr, false);
  // Parsing without exceptions makes a missing or broken file come back as discarded; the name
  // then falls back to, say, "mode3" and nothing is thrown.
  if (modes.is_discarded() || !modes.contains("modes")) return "mode" + std::to_string(mode);
  const auto& list = modes["modes"];
  if (mode < 0 || mode >= static_cast<int>(list.size())) return "mode" + std::to_string(mode);
  return list[static_cast<size_t>(mode)].value("name", "mode" + std::to_string(mode));
}

// Searching from a line count taken at the level's start keeps the result of an earlier level in
// the same run from being read as this one's.
bool logged_since(size_t first, std::string_view line) {
  return engine::find_logged(line, first).has_value();
}

float time_left() {
  auto& timer = TimeController::instance;
  const int index = Game_Manager::level_index;
  if (!timer || index < 0 || index >= static_cast<int>(timer->timeToCompleteLevel.size()))
    return -1.0f;
  return timer->timeToCompleteLevel[static_cast<size_t>(index)];
}

float fuel_gauge() {
  auto* gauge = Game_Manager::instance ? Game_Manager::instance->fuelImage.get() : nullptr;
  return gauge ? gauge->fill_amount() : 1.0f;
}

// Where the bus is every ten seconds, so a lost level's log shows where it went wrong.
void report(double seconds, const Autopilot& pilot) {
  engine::GameObject* bus = engine::Engine::get().scene().find_with_tag("Player");
  auto* car = bus ? bus->get_component<vehicle::CarController>() : nullptr;
  if (!car) return;
  const glm::vec3 p = bus->transform().position();
  char line[160];
  std::snprintf(line, sizeof line,
                "busway: %3.0f s: bus at (%.0f, %.0f) doing %.0f km/h, leg %zu, fuel %.2f\n",
                seconds, static_cast<double>(p.x), static_cast<double>(p.z),
                static_cast<double>(car->speed()), pilot.leg() + 1,
                static_cast<double>(fuel_gauge()));
  std::cerr << line;
}

void step(engine::Window* window) {
  if (window) window->poll_events();
  engine::Engine::get().frame(kFrame);
  if (window) window->present();
}

// Progress as a player who reaches the level has it: every mode before this one won
// far enough to open it, and this mode's levels before this one won.
void open_up_to(int mode, int level_index) {
  // Raises a value but never lowers it, so progress already saved survives. For mode 2 and level
  // index 1, keys 0 and 1 are raised to what opens modes 1 and 2, and key 2 to 1.
  auto at_least = [](const std::string& key, int value) {
    game::write_pref(key, std::max(game::read_pref(key), value));
  };
  for (int m = 1; m <= mode; ++m)
    at_least(game::unlock_key(m - 1), mode_selection::opening_value(m));
  at_least(game::unlock_key(mode), level_index);
}

}  // namespace

std::string route_file(int mode, int level_number) {
  return "routes/" + mode_name(mode) + "_" + std::to_string(level_number) + ".json";
}

LevelResult autoplay_level(int mode, int level_number, engine::Window* window, int max_frames) {
  LevelResult result;
  Route route;
  try {
    route = load_route(engine::content_dir() / route_file(mode, level_number));
  } catch (const std::exception& e) {
    result.why = e.what();
    return result;
  }
  // level_number counts from 1 and the file's level from 0, so the file for level 3 must say 2.
  if (route.mode != mode || route.level != level_number - 1) {
    result.why = route_file(mode, level_number) + ": mode and level do not match its name";
    return result;
  }
  open_up_to(mode, level_number - 1);
  if (!start_level(mode, level_number - 1)) {
    result.why = "the level could not be reached from the menu";
    return result;
  }
  engine::Engine& e = engine::Engine::get();
  const size_t first_line = engine::logged_count();
  const int coins_at_start = game::read_pref(game::kCoinsKey);
  int coins_before_result = coins_at_start;
  Autopilot pilot(std::move(route));
  // A max_frames of 0 plays no frame and comes back as lost; the default limit is about 36,000
  // frames.
  const int frames = max_frames >= 0 ? max_frames : static_cast<int>(kLevelLimit / kFrame);
  int frame = 0;
  bool ended = false;
  for (; frame < frames && !e.quit_requested() && !ended; ++frame) {
    // Read before each step, so on the final frame it still holds the balance from before the
    // result. Starting at 100, with 130 here and 230 after the extra frames, 30 were picked up and
    // 100 are reward.
    coins_before_result = game::read_pref(game::kCoinsKey);
    if (frame % kReportFrames == 0) report(frame * kFrame, pilot);
    // Inputs are set before the frame that uses them is stepped.
    pilot.steer(static_cast<float>(kFrame));
    step(window);
    ended = logged_since(first_line, "win game") || logged_since(first_line, "fail game");
  }
  result.seconds = static_cast<float>(frame * kFrame);
  // Taken before the extra frames below, so it is the clock at the result.
  result.time_left = time_left();
  for (int i = 0; i < kResultFrames && ended; ++i) step(window);
  // Looked up again in the log, since ended is true for a failure too; a win line counts even if a
  // failure was logged as well.
  result.won = logged_since(first_line, "win game");
  result.coins_picked = coins_before_result - coins_at_start;
  result.reward = game::read_pref(game::kCoinsKey) - coins_before_result;
  result.checkpoints_missed = pilot.checkpoints_missed();
  if (!result.won)
    result.why =
        ended ? "the level failed" : "no result after " + std::to_string(frame) + " frames";
  return result;
}

std::string describe(int mode, int level_number, const LevelResult& r) {
  char line[256];
  std::snprintf(line, sizeof line, "%s level %d: %s after %.1f s", mode_name(mode).c_str(),
                level_number, r.won ? "won" : "lost", static_cast<double>(r.seconds));
  std::string out = line;
  // time_left is -1 when the level has no timer entry, and the clock is then left out.
  if (r.time_left >= 0.0f) {
    std::snprintf(line, sizeof line, ", %.1f s left on the clock",
                  static_cast<double>(r.time_left));
    out += line;
  }
  out += ", " + std::to_string(r.coins_picked) + " coins picked up, reward " +
         std::to_string(r.reward);
  if (r.checkpoints_missed)
    out += ", " + std::to_string(r.checkpoints_missed) + " checkpoints missed";
  if (!r.won) out += " (" + r.why + ")";
  return out;
}

int run_demo_tour(engine::Window* window, int max_frames) {
  int won = 0;
  for (int mode = 0; mode < static_cast<int>(kDemoLevels.size()); ++mode) {
    const int level = kDemoLevels[static_cast<size_t>(mode)];
    // A lost level does not stop the tour, and max_frames applies to each level separately.
    const LevelResult r = autoplay_level(mode, level, window, max_frames);
    std::cerr << "busway: demo: " << describe(mode, level, r) << "\n";
    won += r.won ? 1 : 0;
  }
  std::cerr << "busway: demo won " << won << " of " << kDemoLevels.size() << " levels\n";
  return won == static_cast<int>(kDemoLevels.size()) ? 0 : 1;
}

}  // namespace busway
