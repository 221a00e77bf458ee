#pragma once
// Textures: RGBA8 images made by our own generators ("asphalt", "brick", ...),
// loaded from PNG files under the content folder, or render targets that a
// camera draws into (a minimap view). Every texture is known by its name.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/field_codec.h"

namespace engine {

class Texture {
 public:
  // Makes a texture's pixels (a generator run, or its file read) whenever they are needed.
  using Painter = std::function<std::vector<std::uint8_t>()>;

  // An image of width x height RGBA8 pixels (rows from the bottom up, as GL reads them).
  Texture(std::string name, int width, int height);
  Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
  // An image whose pixels `paint` makes when they are first read, and again after they
  // were let go, so a texture nobody draws costs no memory.
  Texture(std::string name, int width, int height, Painter paint);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const;

  // Lets the pixels go once the GPU holds its own copy, when the painter can make them again
  // (after an engine reset, say). Pixels changed by hand have no painter and stay.
  void release_pixels();
  bool holds_pixels() const { return !pixels_.empty(); }

  glm::u8vec4 pixel(int x, int y) const;  // wraps around like a repeating texture
  void set_pixel(int x, int y, glm::u8vec4 rgba);
  void fill(glm::u8vec4 rgba);

  // A render target has no pixels of its own; a camera draws into it and the GPU holds the image.
  bool render_target() const { return render_target_; }
  static std::shared_ptr<Texture> make_render_target(std::string name, int width, int height);

  // Textures repeat by default; UI sprites and render targets clamp.
  bool repeat = true;
  // Nearest-neighbour sampling (pixel-art patterns such as "checker").
  bool nearest = false;

  // Unique per texture object, and bumped on every pixel change, so a GPU copy knows when to
  // refresh.
  std::uint64_t id() const { return id_; }
  std::uint64_t version() const { return version_; }

 private:
  std::string name_;
  int width_;
  int height_;
  mutable std::vector<std::uint8_t> pixels_;  // made on demand from painter_
  Painter painter_;
  bool render_target_ = false;
  std::uint64_t id_;
  std::uint64_t version_ = 1;
};

// The next smaller mipmap level of an RGBA8 image: half the size (at least 1) in each
// direction, every pixel the average of the 2x2 (or fewer, at an odd edge) beneath it.
std::vector<std::uint8_t> half_size_rgba(const std::vector<std::uint8_t>& rgba, int width,
                                         int height);

// Reads a PNG or JPEG file; nullptr (and a warning) when it cannot be read.
std::shared_ptr<Texture> load_texture_file(const std::filesystem::path& file, std::string name);

// All textures by name. Looking a name up makes it on first use: a generated
// texture ("asphalt", "snow", "sand", "grass", "brick", "road_lines", "checker",
// "paint_stripe", "paint_twotone", "paint_city", "white"), or a file under the
// content folder when the name has an extension ("textures/logo.png").
class TextureLibrary {
 public:
  static TextureLibrary& get();

  std::shared_ptr<Texture> find(std::string_view name);
  // As find, but an unknown name is a DataError.
  std::shared_ptr<Texture> require(std::string_view name);
  // Adds or replaces a texture under its name.
  void add(std::shared_ptr<Texture> texture);
  // The render target of this name, made at the given size on first use.
  std::shared_ptr<Texture> render_target(std::string_view name, int width, int height);
  // Forgets every texture (tests); generators remain.
  void clear() { textures_.clear(); }

  // The names that generators make.
  static std::vector<std::string> generated_names();

 private:
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

// Makes a generated texture by name; nullptr for a name no generator knows.
std::shared_ptr<Texture> generate_texture(std::string_view name);

// Makes the texture of this name from its name; deterministic.
using TextureGenerator = std::shared_ptr<Texture> (*)(std::string_view name);
// Adds a generator beside the engine's own (the game adds its paints from a static initialiser).
bool add_texture_generator(const char* name, TextureGenerator make);
// A texture of width x height pixels, each the colour `shade(x, y)` gives.
std::shared_ptr<Texture> shaded_texture(std::string_view name, int width, int height,
                                        const std::function<glm::vec3(int, int)>& shade);

// A texture field is written as the texture's name, or null for none.
template <>
struct FieldCodec<std::shared_ptr<Texture>> {
  static std::string type_name() { return "texture"; }
  static void load(std::shared_ptr<Texture>& v, const nlohmann::json& j, LoadContext&);
};

}  // namespace engine
