#pragma once
// A plain-text trace of the player bus for tools that drive the game from
// outside (the keyboard driver under Xvfb): one line per quarter second,
// "time x y z heading_degrees speed_kmh scene_index paused".
#include <filesystem>
#include <fstream>

namespace busway {

class BusTrace {
 public:
  explicit BusTrace(const std::filesystem::path& file);
  // Called once per frame; writes when a quarter second of real time has passed.
  void sample();

 private:
  std::ofstream out_;
  double next_ = 0.0;
};

}  // namespace busway
