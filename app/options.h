#pragma once
// The busway command line.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace busway {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool windowed = false;
  bool fullscreen = false;
  bool verbose = false;  // the game's diagnostic lines on the terminal too
  bool vsync = true;
  int width = 1280;
  int height = 720;
  bool resolution_given = false;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> log_file;
  std::optional<std::filesystem::path> data_dir;
  std::optional<std::filesystem::path> content_dir;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> trace;  // the player bus's pose, four times a second
  bool fresh_data = false;                     // start from an empty data directory (tests)
  bool events_report = false;
  bool benchmark = false;  // print this machine's figures and quit
  int frames = -1;         // how many frames a screenshot or demo run lasts
  int start_scene = 0;
  std::optional<std::pair<int, int>> autoplay;  // mode 0..4, level number from 1
};

// Parses argv; on a bad argument returns nullopt and fills error.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);
// Fills what the command line left open from the saved settings ("fullscreen",
// "resolution" as WxH, "vsync"); the command line wins.
void apply_saved_settings(Options& options);
// The window settings the player saved ("fullscreen", "vsync", "resolution" as WxH).
struct SavedWindow {
  bool fullscreen = false;
  bool vsync = true;
  std::optional<std::pair<int, int>> size;  // none saved, or not a size
};
SavedWindow saved_window();
// "1600x900" as a width and a height, both positive.
bool parse_resolution(const char* text, int& width, int& height);
// One line per option, as --help prints it.
std::string help_text();
// The short form printed after a bad argument.
const char* usage();

}  // namespace busway
