/*
 * Implements textures whose pixels are held in memory or made on demand by a painter, and the
 * library that hands them out by name. A lookup tries the library's map, then the generators, then
 * a file under the content folder, and keeps what it made. A file texture reads only its size at
 * first; pixels() runs the painter on the first read and again after release_pixels(). Editing
 * pixels drops the painter, so a repaint cannot undo the edit, and raises the version.
 */
#include "engine/render/texture.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/content.h"

namespace engine {
namespace {

// The counter is atomic, so textures made on different threads still get different ids.
std::uint64_t next_texture_id() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

int wrap(int v, int n) {
  // In C++ the remainder keeps the sign of v: for v = -1 and n = 4 the first step gives -1, adding
  // 4 gives 3, and the last remainder leaves 3. n must be above 0, which the clamped sizes ensure.
  return ((v % n) + n) % n;
}

}  // namespace

Texture::Texture(std::string name, int width, int height)
    : Texture(std::move(name), width, height,
              std::vector<std::uint8_t>(
                  static_cast<size_t>(std::max(width, 1)) * std::max(height, 1) * 4, 255)) {}

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(std::move(rgba)),
      id_(next_texture_id()) {
  // A short buffer is padded with 255 and a long one is cut, so every index inside width_ x
  // height_ is valid.
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4, 255);
}

Texture::Texture(std::string name, int width, int height, Painter paint)
    : name_(std::move(name)),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      painter_(std::move(paint)),
      id_(next_texture_id()) {}

const std::vector<std::uint8_t>& Texture::pixels() const {
  // A render target has neither pixels nor a painter, so it gets the empty vector back.
  if (pixels_.empty() && painter_) {
    pixels_ = painter_();
    // A file changed or gone since its size was read gives a white image of the size promised.
    const size_t size = static_cast<size_t>(width_) * height_ * 4;
    if (pixels_.size() != size) pixels_.assign(size, 255);
  }
  return pixels_;
}

void Texture::release_pixels() {
  // Swapping with an empty temporary frees the memory, where clear() would keep the capacity. A
  // reference taken from pixels() earlier sees an empty vector afterwards.
  if (painter_) std::vector<std::uint8_t>().swap(pixels_);
}

glm::u8vec4 Texture::pixel(int x, int y) const {
  const std::vector<std::uint8_t>& rgba = pixels();
  if (rgba.empty()) return {0, 0, 0, 0};
  // In an image 4 pixels wide, (-1, 1) wraps to x = 3 and gives byte (1 * 4 + 3) * 4 = 28.
  const size_t i = (static_cast<size_t>(wrap(y, height_)) * width_ + wrap(x, width_)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void Texture::set_pixel(int x, int y, glm::u8vec4 rgba) {
  // Calling pixels() here also runs the painter while it still exists, so the other pixels keep
  // their painted colours.
  if (pixels().empty()) return;
  painter_ = nullptr;  // the changed pixels are now the only copy
  const size_t i = (static_cast<size_t>(wrap(y, height_)) * width_ + wrap(x, width_)) * 4;
  for (int c = 0; c < 4; ++c) pixels_[i + c] = rgba[c];
  ++version_;
}

void Texture::fill(glm::u8vec4 rgba) {
  pixels();
  painter_ = nullptr;
  for (size_t i = 0; i < pixels_.size(); i += 4)
    for (int c = 0; c < 4; ++c) pixels_[i + c] = rgba[c];
  ++version_;
}

std::shared_ptr<Texture> Texture::make_render_target(std::string name, int width, int height) {
  auto t = std::make_shared<Texture>(std::move(name), width, height, std::vector<std::uint8_t>{});
  // The constructor padded the empty vector to a full white image; clearing it leaves the target
  // without pixels.
  t->pixels_.clear();
  t->render_target_ = true;
  t->repeat = false;
  return t;
}

std::vector<std::uint8_t> half_size_rgba(const std::vector<std::uint8_t>& rgba, int width,
                                         int height) {
  const int w = std::max(1, width / 2), h = std::max(1, height / 2);
  std::vector<std::uint8_t> out(static_cast<size_t>(w) * h * 4);
  // The clamps matter when a side is 1: with width 1, x = 1 reads column 0 again instead of
  // running past the row.
  auto at = [&](int x, int y, int c) {
    return rgba[(static_cast<size_t>(std::min(y, height - 1)) * width + std::min(x, width - 1)) *
                    4 +
                c];
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                        at(2 * x + 1, 2 * y + 1, c);
        // Adding 2 rounds to the nearest value: a sum of 7 gives 9 / 4 = 2, where 7 / 4 would give
        // 1.
        out[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
  return out;
}

namespace {

void warn_unreadable(const std::filesystem::path& file) {
  warn("texture '" + file.string() + "' could not be read: " + stbi_failure_reason());
}

// The file's pixels, bottom row first; empty (and a warning) when it cannot be read.
std::vector<std::uint8_t> read_image(const std::filesystem::path& file) {
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, so a row is always w * 4
  // bytes.
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    warn_unreadable(file);
    return {};
  }
  // Files store the top row first; textures keep the bottom row first.
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::copy_n(data + static_cast<size_t>(h - 1 - y) * row, row, rgba.data() + y * row);
  stbi_image_free(data);
  return rgba;
}

}  // namespace

// Only the header is read here; the pixels are read when first needed.
std::shared_ptr<Texture> load_texture_file(const std::filesystem::path& file, std::string name) {
  int w = 0, h = 0, channels = 0;
  if (!stbi_info(file.string().c_str(), &w, &h, &channels)) {
    warn_unreadable(file);
    return nullptr;
  }
  // The painter keeps its own copy of the path, so it can read the file again after a release. If
  // that read fails, its empty result becomes a white image in pixels().
  auto t = std::make_shared<Texture>(std::move(name), w, h, [file] { return read_image(file); });
  t->repeat = false;
  return t;
}

TextureLibrary& TextureLibrary::get() {
  static TextureLibrary library;
  return library;
}

std::shared_ptr<Texture> TextureLibrary::find(std::string_view name) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  std::shared_ptr<Texture> made = generate_texture(name);
  if (!made && std::filesystem::path(name).has_extension()) {
    const auto file = content_dir() / name;
    if (std::filesystem::exists(file)) made = load_texture_file(file, std::string(name));
  }
  // Only successes are stored, so a name that failed is tried again on the next lookup.
  if (made) textures_.emplace(std::string(name), made);
  return made;
}

std::shared_ptr<Texture> TextureLibrary::require(std::string_view name) {
  if (auto t = find(name)) return t;
  throw DataError("unknown texture '" + std::string(name) + "'");
}

void TextureLibrary::add(std::shared_ptr<Texture> texture) {
  if (!texture) return;
  // std::move is only a cast here; the pointer moves in the assignment itself, after name() has
  // been read.
  textures_[texture->name()] = std::move(texture);
}

std::shared_ptr<Texture> TextureLibrary::render_target(std::string_view name, int width,
                                                       int height) {
  auto it = textures_.find(name);
  // An existing target keeps its own size and the one passed is ignored. An ordinary texture of
  // this name is replaced in the map, while those already holding it keep it.
  if (it != textures_.end() && it->second->render_target()) return it->second;
  auto t = Texture::make_render_target(std::string(name), width, height);
  textures_[std::string(name)] = t;
  return t;
}

void FieldCodec<std::shared_ptr<Texture>>::load(std::shared_ptr<Texture>& v,
                                                const nlohmann::json& j, LoadContext&) {
  if (j.is_null()) return v.reset();
  if (!j.is_string()) LoadContext::fail("expected a texture name, found " + json_kind(j));
  v = TextureLibrary::get().require(j.get<std::string>());
}

}  // namespace engine
