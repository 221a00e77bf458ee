#pragma once
// Reading back what was drawn: for `busway --screenshot FILE` and for tests
// that look at rendered pixels. Call after the frame was drawn, before the
// window presents it.
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;         // top row first
  glm::u8vec4 pixel(int x, int y) const;  // from the top-left corner
};

// The screen as drawn so far this frame (the current GL context's back buffer).
ScreenImage read_screen();
// Writes the screen to a PNG file; false (with a warning) when it cannot be written.
bool capture_png(const std::filesystem::path& file);

}  // namespace engine
