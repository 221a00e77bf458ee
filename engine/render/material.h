#pragma once
// Materials: a shader by name, a colour and textures by shader property, each
// texture with its own offset and scale (tiling). Scene data names a material
// from the library or writes one inline:
//   "materials": ["road", {"shader": "Transparent/Diffuse", "color": [1,1,1,0.5],
//                          "texture": "asphalt", "tiling": [4, 1], "offset": [0, 0.5]}]
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/field_codec.h"
#include "engine/render/texture.h"

namespace engine {

// How a shader draws. The diffuse ones tint the main texture by the colour and
// light it; "Unlit/Texture" shows the texture as it is, "Unlit/Color" the colour alone.
enum class ShaderKind { diffuse, transparent_diffuse, unlit_texture, unlit_color };

// The shader names the renderer knows, and the kind each one draws as.
inline constexpr const char* kShaderDiffuse = "Legacy Shaders/Diffuse";
inline constexpr const char* kShaderTransparent = "Transparent/Diffuse";
inline constexpr const char* kShaderUnlitTexture = "Unlit/Texture";
inline constexpr const char* kShaderUnlitColor = "Unlit/Color";
// nullopt for a name that is no shader we know.
std::optional<ShaderKind> shader_kind_of(std::string_view shader);

inline constexpr const char* kMainTex = "_MainTex";

class Material {
 public:
  Material() : id_(next_id()) {}
  explicit Material(std::string name, std::string shader = kShaderDiffuse,
                    glm::vec4 color = glm::vec4(1.0f));
  // A copy with its own identity (renderers make one when a single object is recoloured).
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  std::string name;
  glm::vec4 color{1.0f};

  const std::string& shader() const { return shader_; }
  // Unknown shader names draw as "Legacy Shaders/Diffuse" (with a warning).
  void set_shader(std::string shader);
  ShaderKind shader_kind() const { return kind_; }
  bool transparent() const { return kind_ == ShaderKind::transparent_diffuse; }
  bool lit() const {
    return kind_ == ShaderKind::diffuse || kind_ == ShaderKind::transparent_diffuse;
  }

  void set_texture(std::string_view property, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> texture(std::string_view property) const;
  bool has_texture(std::string_view property) const { return texture(property) != nullptr; }
  std::shared_ptr<Texture> main_texture() const { return texture(kMainTex); }
  void set_main_texture(std::shared_ptr<Texture> texture) {
    set_texture(kMainTex, std::move(texture));
  }

  // Offset and scale of a texture property's coordinates; (0,0) and (1,1) until set.
  void set_texture_offset(std::string_view property, glm::vec2 offset);
  glm::vec2 texture_offset(std::string_view property) const;
  void set_texture_scale(std::string_view property, glm::vec2 scale);
  glm::vec2 texture_scale(std::string_view property) const;

  // Unique per material object, so the renderer can batch objects that share one.
  std::uint64_t id() const { return id_; }
  // Goes up whenever the shader or a texture, its offset or its scale is set (not the colour,
  // which is a plain field), so the renderer need not compare them each frame.
  std::uint64_t version() const { return version_; }

 private:
  struct Slot {
    std::shared_ptr<Texture> texture;
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
  };
  static std::uint64_t next_id();
  const Slot* slot(std::string_view property) const;
  Slot& slot_for(std::string_view property);
  // Setting what a material already shows keeps its version (a script may set it every frame).
  template <class T>
  void set_if_changed(T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    ++version_;
  }

  std::string shader_ = kShaderDiffuse;
  ShaderKind kind_ = ShaderKind::diffuse;
  std::map<std::string, Slot, std::less<>> slots_;
  std::uint64_t id_;
  std::uint64_t version_ = 0;
};

// Builds a material from an inline description: {"shader", "color", "texture",
// "tiling", "offset", "name"}; DataError for an unknown key, shader or texture.
std::shared_ptr<Material> material_from_json(const nlohmann::json& j);

// Shared materials by name. Designers add them in content "materials.json"
// ({"road": {"texture": "road_lines", ...}, ...}), read on first use; game
// code may add more. A few are always there: "default" and one per generated
// texture ("asphalt", "brick", ...).
class MaterialLibrary {
 public:
  static MaterialLibrary& get();

  std::shared_ptr<Material> find(std::string_view name);
  // As find, but an unknown name is a DataError.
  std::shared_ptr<Material> require(std::string_view name);
  void add(std::shared_ptr<Material> material);
  // Adds every material of a JSON object of name -> description; DataError names the bad entry.
  void load_json(const nlohmann::json& materials);
  // Forgets everything added or loaded (tests); the built-in ones come back on the next lookup.
  void clear();

 private:
  void ensure_loaded();
  bool loaded_ = false;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

// A material field: a library name or an inline description (a new material); null for none.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static std::string type_name() { return "material"; }
  static void load(std::shared_ptr<Material>& v, const nlohmann::json& j, LoadContext&);
};

}  // namespace engine
