#pragma once
// Plays levels with the autopilot, as the menu would start them: one level on
// request (busway --autoplay MODE LEVEL) or the headless demo's tour of one
// short level of every mode.
#include <string>

namespace engine {
class Window;
}

namespace busway {

struct LevelResult {
  bool won = false;
  float seconds = 0.0f;     // simulated seconds until the result
  float time_left = -1.0f;  // on the countdown at the end; negative without one
  int coins_picked = 0;     // coins collected along the route
  int reward = 0;           // coins the result paid
  int checkpoints_missed = 0;
  std::string why;  // on a loss: how it ended
};

// The route file of a level: content/routes/<mode name>_<level number>.json.
std::string route_file(int mode, int level_number);

// Plays one level (level_number from 1) to its result, for at most max_frames
// (a negative count: as long as a level may take); with a window, shows it.
LevelResult autoplay_level(int mode, int level_number, engine::Window* window, int max_frames = -1);

// One line per level: what the CI log shows.
std::string describe(int mode, int level_number, const LevelResult& r);

// The demo: one short level of each of the five modes in turn, each level's result,
// time left, coins and reward on the log; 0 when all are won (a missing route loses).
int run_demo_tour(engine::Window* window, int max_frames = -1);

}  // namespace busway
