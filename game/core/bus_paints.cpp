// The game's bus paints: liveries drawn over the side of a bus, light patterns
// the material colour tints, and the city bus with its route number.
#include <string>

#include "engine/render/texture.h"

namespace {

using engine::Texture;
using Rgb = glm::vec3;
constexpr int kSize = 256;

// Liveries are drawn over the side of a bus: v = 0 at the skirt, v = 1 at the roof.
std::shared_ptr<Texture> paint_stripe(std::string_view name) {
  return engine::shaded_texture(name, kSize, kSize, [](int, int y) {
    const float v = (y + 0.5f) / kSize;
    if (v > 0.30f && v < 0.42f) return Rgb(0.25f);
    if (v > 0.46f && v < 0.50f) return Rgb(0.45f);
    return Rgb(1.0f);
  });
}

std::shared_ptr<Texture> paint_twotone(std::string_view name) {
  return engine::shaded_texture(name, kSize, kSize, [](int, int y) {
    const float v = (y + 0.5f) / kSize;
    if (v < 0.45f) return Rgb(0.38f);
    if (v < 0.48f) return Rgb(0.85f);
    return Rgb(1.0f);
  });
}

// Digits in a 3x5 cell font, one row string per line from the top.
constexpr const char* kDigits[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"}, {"###", "..#", "###", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"}};

// True where the route number sits, drawn in cells of `cell` pixels from (left, top).
bool route_number_at(int x, int y, int number, int left, int top, int cell) {
  const std::string digits = std::to_string(number);
  for (size_t d = 0; d < digits.size(); ++d) {
    const int cx = (x - left) / cell - static_cast<int>(d) * 4;
    const int cy = (top - y) / cell;
    if (x < left || y > top || cx < 0 || cx > 2 || cy < 0 || cy > 4) continue;
    if (kDigits[digits[d] - '0'][cy][cx] == '#') return true;
  }
  return false;
}

std::shared_ptr<Texture> paint_city(std::string_view name) {
  return engine::shaded_texture(name, kSize, kSize, [](int x, int y) {
    const float v = (y + 0.5f) / kSize;
    if (route_number_at(x, y, 24, 150, 220, 10)) return Rgb(0.20f);
    if (v < 0.22f) return Rgb(0.30f);
    if (v > 0.26f && v < 0.34f) return Rgb(0.55f);
    return Rgb(1.0f);
  });
}

[[maybe_unused]] const bool added = engine::add_texture_generator("paint_stripe", paint_stripe) &&
                                    engine::add_texture_generator("paint_twotone", paint_twotone) &&
                                    engine::add_texture_generator("paint_city", paint_city);

}  // namespace
