// The engine's procedural textures: grounds, walls, road markings and plain
// patterns. Every generator is deterministic: the same name gives the same
// pixels on every run, so screenshots compare exactly.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/render/texture.h"

namespace engine {
namespace {

using Rgb = glm::vec3;

// Gives the same value from 0 to 1 for the same cell and seed. The arithmetic is unsigned, so
// overflow wraps around instead of being undefined, and the shifts carry high bits down into the
// low ones that are kept.
float hash(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Keeps 24 bits, as many as a float holds exactly, so both 0 and 1 can be reached.
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Smooth value noise repeating every `period` cells, so the texture tiles without seams.
float value_noise(float x, float y, int period, int seed) {
  // floor also handles negative input: -0.5 gives cell -1 and fraction 0.5, where a plain cast
  // would give cell 0 and fraction -0.5.
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  // This curve is flat at 0 and 1, so neighbouring cells join without a visible crease; a fraction
  // of 0.25 becomes about 0.16.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  // Corners wrap before hashing: with period 16, corner 16 reads the same value as corner 0.
  auto at = [&](int cx, int cy) {
    return hash(((cx % period) + period) % period, ((cy % period) + period) % period, seed);
  };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  // Blends the lower pair of corners along x, then the upper pair, then the two results along y.
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Two octaves of tiling noise over a texture of `size` pixels, 0..1.
float noise(int x, int y, int size, int cells, int seed) {
  // For 256 pixels and 16 cells, s is 1/16: a cell spans 16 pixels in the first octave and 4 in
  // the second. The weights add up to 1, which keeps the sum within 0..1.
  const float s = static_cast<float>(cells) / size;
  return 0.65f * value_noise(x * s, y * s, cells, seed) +
         0.35f * value_noise(x * s * 4, y * s * 4, cells * 4, seed + 1);
}

glm::u8vec4 to_rgba(Rgb c, float alpha = 1.0f) {
  auto byte = [](float v) {
    // Clamped first, because converting a float outside the byte's range is undefined. Adding 0.5
    // rounds to nearest, so 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return {byte(c.r), byte(c.g), byte(c.b), byte(alpha)};
}

// The pixels are made when first needed: a run that never draws never makes them.
std::shared_ptr<Texture> paint(std::string_view name, int w, int h,
                               std::function<Rgb(int, int)> shade) {
  // The lambda owns shade, as it runs after paint has returned and perhaps more than once. shade
  // must therefore give the same colour for the same pixel each time.
  return std::make_shared<Texture>(std::string(name), w, h, [w, h, shade = std::move(shade)] {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const glm::u8vec4 c = to_rgba(shade(x, y));
        std::copy_n(&c[0], 4, rgba.data() + (static_cast<size_t>(y) * w + x) * 4);
      }
    return rgba;
  });
}

constexpr int kSize = 256;

Rgb asphalt_at(int x, int y) {
  const float n = noise(x, y, kSize, 16, 11);
  const float speck = hash(x, y, 12) > 0.985f ? 0.12f : 0.0f;
  // Subtracting 0.5 centres the noise, so it moves all three channels by at most 0.04 up or down
  // from the base grey.
  return Rgb(0.20f, 0.205f, 0.215f) + (n - 0.5f) * 0.08f + speck;
}

std::shared_ptr<Texture> asphalt(std::string_view name) {
  return paint(name, kSize, kSize, asphalt_at);
}

std::shared_ptr<Texture> snow(std::string_view name) {
  return paint(name, kSize, kSize, [](int x, int y) {
    const float n = noise(x, y, kSize, 8, 21);
    const float glint = hash(x, y, 22) > 0.993f ? 0.08f : 0.0f;
    return Rgb(0.90f, 0.93f, 0.97f) + (n - 0.5f) * 0.10f + glint;
  });
}

std::shared_ptr<Texture> sand(std::string_view name) {
  return paint(name, kSize, kSize, [](int x, int y) {
    const float n = noise(x, y, kSize, 8, 31);
    // Eight whole waves fit into the 256 rows, 32 rows each, so the top edge meets the bottom one.
    // The noise shifts the phase by up to 40 rows, which bends the ripples.
    const float ripple =
        0.5f + 0.5f * std::sin((y + n * 40.0f) * 2.0f * 3.14159265f * 8.0f / kSize);
    return Rgb(0.86f, 0.74f, 0.50f) + (ripple - 0.5f) * 0.06f + (n - 0.5f) * 0.08f;
  });
}

// Near-white with soft wave crests; the material's colour gives the sea its blue.
std::shared_ptr<Texture> water(std::string_view name) {
  return paint(name, kSize, kSize, [](int x, int y) {
    const float n = noise(x, y, kSize, 8, 41);
    const float wave =
        0.5f + 0.5f * std::sin((x + y * 0.4f + n * 60.0f) * 2.0f * 3.14159265f * 6.0f / kSize);
    // The crest begins where the sine passes 0.86, so only the top of each wave brightens.
    const float crest = wave > 0.93f ? 0.12f : 0.0f;
    return Rgb(0.88f) + (n - 0.5f) * 0.12f + (wave - 0.5f) * 0.08f + crest;
  });
}

std::shared_ptr<Texture> grass(std::string_view name) {
  return paint(name, kSize, kSize, [](int x, int y) {
    const float n = noise(x, y, kSize, 8, 41);
    // Applied to every pixel rather than through a threshold, giving a fine grain of up to 0.03
    // either way.
    const float blade = hash(x, y, 42);
    return Rgb(0.30f, 0.55f, 0.22f) + (n - 0.5f) * 0.14f + (blade - 0.5f) * 0.06f;
  });
}

std::shared_ptr<Texture> brick(std::string_view name) {
  constexpr int kRow = 32, kBrick = 64, kMortar = 3;
  return paint(name, kSize, kSize, [](int x, int y) {
    const int row = y / kRow;
    // Odd rows shift by half a brick: x = 40 in row 1 gives bx = 72, which is brick 1, 8 pixels
    // from its left edge and so past the mortar.
    const int bx = x + (row % 2) * (kBrick / 2);
    if (y % kRow < kMortar || bx % kBrick < kMortar) return Rgb(0.72f, 0.70f, 0.66f);
    // Hashed by brick and not by pixel, so a whole brick shares one tone.
    const float tone = hash(bx / kBrick, row, 51) * 0.12f;
    const float n = noise(x, y, kSize, 32, 52);
    return Rgb(0.62f, 0.25f, 0.18f) + tone + (n - 0.5f) * 0.06f;
  });
}

// A two-lane road: u runs across it, v along it. Solid edge lines, a dashed centre line.
std::shared_ptr<Texture> road_lines(std::string_view name) {
  return paint(name, kSize, kSize, [](int x, int y) {
    const Rgb base = asphalt_at(x, y);
    const bool edge = (x >= 10 && x < 16) || (x >= kSize - 16 && x < kSize - 10);
    // The line covers x 126 to 130. Dashes are 64 pixels on and 64 off, so two whole periods fit
    // and the pattern continues when repeated along the road.
    const bool centre = std::abs(x - kSize / 2) < 3 && (y % 128) < 64;
    if (edge) return Rgb(0.92f, 0.92f, 0.90f);
    if (centre) return Rgb(0.95f, 0.82f, 0.25f);
    return base;
  });
}

std::shared_ptr<Texture> checker(std::string_view name) {
  // Squares are 8 pixels wide: (8, 0) gives 1 + 0, odd and dark, while (8, 8) gives 2, even and
  // light.
  auto t = paint(name, 64, 64,
                 [](int x, int y) { return ((x / 8 + y / 8) % 2) ? Rgb(0.15f) : Rgb(0.92f); });
  t->nearest = true;
  return t;
}

std::shared_ptr<Texture> white(std::string_view name) {
  return paint(name, 4, 4, [](int, int) { return Rgb(1.0f); });
}

constexpr std::pair<const char*, TextureGenerator> kGenerators[] = {
    {"asphalt", asphalt}, {"snow", snow},   {"sand", sand},
    {"grass", grass},     {"brick", brick}, {"road_lines", road_lines},
    {"checker", checker}, {"white", white}, {"water", water},
};

// The generators the game adds, after the engine's own.
std::vector<std::pair<const char*, TextureGenerator>>& added_generators() {
  // Created on the first call, so a static initialiser in another file can add to the list
  // whatever order the files are initialised in.
  static std::vector<std::pair<const char*, TextureGenerator>> added;
  return added;
}

}  // namespace

// The painter gets its own copy of shade, but whatever shade captures by reference must live as
// long as the texture may repaint.
std::shared_ptr<Texture> shaded_texture(std::string_view name, int width, int height,
                                        const std::function<glm::vec3(int, int)>& shade) {
  return paint(name, width, height, shade);
}

// Keeps the name pointer, not a copy of the text, so the text must outlive the list, as a string
// literal does. The constant result lets the call initialise a static variable.
bool add_texture_generator(const char* name, TextureGenerator make) {
  added_generators().emplace_back(name, make);
  return true;
}

std::shared_ptr<Texture> generate_texture(std::string_view name) {
  // The engine's own table is searched first, so an added generator cannot replace one of its
  // names.
  for (const auto& [n, make] : kGenerators)
    if (name == n) return make(name);
  for (const auto& [n, make] : added_generators())
    if (name == n) return make(name);
  return nullptr;
}

std::vector<std::string> TextureLibrary::generated_names() {
  std::vector<std::string> names;
  for (const auto& [n, make] : kGenerators) names.emplace_back(n);
  for (const auto& [n, make] : added_generators()) names.emplace_back(n);
  return names;
}

}  // namespace engine
