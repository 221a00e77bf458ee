#pragma once
// The ways busway runs: a headless demo, a window, a screenshot, the event report.
#include <filesystem>

#include "app/options.h"

namespace busway {

int run_headless_demo(const Options& options);
// Plays options.autoplay's level with the autopilot, in a window unless headless; 0 when won.
int run_autoplay(const Options& options);
// Falls back to the headless demo when no display can be opened.
int run_windowed(const Options& options);
// Renders (with a hidden window) after the script or N frames and writes a PNG.
int run_screenshot(const Options& options);
int print_events(const std::filesystem::path& data_dir);

}  // namespace busway
