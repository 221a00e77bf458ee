/*
 * Builds materials and shares them by name. A material field arrives through the FieldCodec, which
 * either asks MaterialLibrary for a name or has material_from_json build a new one. The library
 * fills itself on first use, built-in materials first and then materials.json. Texture, offset and
 * scale edits raise a material's version only when the value differs, while set_shader raises it
 * each time.
 */
#include "engine/render/material.h"

#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/content.h"

namespace engine {

std::optional<ShaderKind> shader_kind_of(std::string_view shader) {
  if (shader == kShaderDiffuse) return ShaderKind::diffuse;
  if (shader == kShaderTransparent) return ShaderKind::transparent_diffuse;
  if (shader == kShaderUnlitTexture) return ShaderKind::unlit_texture;
  if (shader == kShaderUnlitColor) return ShaderKind::unlit_color;
  return std::nullopt;
}

std::uint64_t Material::next_id() {
  // Counting starts at 1, and the atomic keeps ids distinct even when materials are made on
  // several threads.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

Material::Material(std::string name, std::string shader, glm::vec4 color)
    : name(std::move(name)), color(color), id_(next_id()) {
  set_shader(std::move(shader));
}

// The slots are copied but the textures in them stay shared. version_ is not carried over and
// starts at 0 again, so a version means something only together with its id.
Material::Material(const Material& other)
    : name(other.name),
      color(other.color),
      shader_(other.shader_),
      kind_(other.kind_),
      slots_(other.slots_),
      id_(next_id()) {}

void Material::set_shader(std::string shader) {
  ++version_;  // seldom set, and only when a material is made
  // Both outcomes set kind_ and shader_ together, so shader_kind() stays in step with shader().
  if (auto kind = shader_kind_of(shader)) {
    kind_ = *kind;
    shader_ = std::move(shader);
    return;
  }
  warn("material '" + name + "': unknown shader '" + shader + "', drawing it as " + kShaderDiffuse);
  kind_ = ShaderKind::diffuse;
  shader_ = kShaderDiffuse;
}

const Material::Slot* Material::slot(std::string_view property) const {
  auto it = slots_.find(property);
  return it == slots_.end() ? nullptr : &it->second;
}

Material::Slot& Material::slot_for(std::string_view property) {
  auto it = slots_.find(property);
  // Setting only an offset or scale also makes a slot, with a null texture, so has_texture() stays
  // false for it.
  if (it == slots_.end()) it = slots_.emplace(std::string(property), Slot{}).first;
  return it->second;
}

void Material::set_texture(std::string_view property, std::shared_ptr<Texture> texture) {
  // Textures are compared by pointer, so setting the same texture object again leaves the version
  // alone.
  set_if_changed(slot_for(property).texture, std::move(texture));
}

std::shared_ptr<Texture> Material::texture(std::string_view property) const {
  const Slot* s = slot(property);
  return s ? s->texture : nullptr;
}

void Material::set_texture_offset(std::string_view property, glm::vec2 offset) {
  set_if_changed(slot_for(property).offset, offset);
}

glm::vec2 Material::texture_offset(std::string_view property) const {
  const Slot* s = slot(property);
  return s ? s->offset : glm::vec2(0.0f);
}

void Material::set_texture_scale(std::string_view property, glm::vec2 scale) {
  set_if_changed(slot_for(property).scale, scale);
}

glm::vec2 Material::texture_scale(std::string_view property) const {
  const Slot* s = slot(property);
  return s ? s->scale : glm::vec2(1.0f);
}

namespace {

// Satisfies the codecs' need for a context while refusing references to scene objects, which a
// material has no way to resolve.
struct NoObjects : LoadContext {
  GameObject& object(std::string_view id) override {
    fail("a material cannot refer to object '" + std::string(id) + "'");
  }
};

template <class V>
V read_value(const nlohmann::json& j, const char* key) {
  V v{};
  NoObjects ctx;
  try {
    FieldCodec<V>::load(v, j, ctx);
  } catch (const DataError& e) {
    // Each level puts its own name in front, so an error from the library reads like "material
    // 'road': tiling: ...".
    LoadContext::fail(std::string(key) + ": " + e.what());
  }
  return v;
}

}  // namespace

std::shared_ptr<Material> material_from_json(const nlohmann::json& j) {
  if (!j.is_object()) LoadContext::fail("expected a material, found " + json_kind(j));
  auto m = std::make_shared<Material>();
  for (const auto& [key, value] : j.items()) {
    if (key == "name") {
      m->name = read_value<std::string>(value, "name");
    } else if (key == "shader") {
      const auto shader = read_value<std::string>(value, "shader");
      // Checked here because set_shader would only warn and fall back to diffuse, whereas scene
      // data should fail.
      if (!shader_kind_of(shader)) LoadContext::fail("unknown shader '" + shader + "'");
      m->set_shader(shader);
    } else if (key == "color") {
      m->color = read_value<glm::vec4>(value, "color");
    } else if (key == "texture") {
      m->set_main_texture(read_value<std::shared_ptr<Texture>>(value, "texture"));
    } else if (key == "tiling") {
      m->set_texture_scale(kMainTex, read_value<glm::vec2>(value, "tiling"));
    } else if (key == "offset") {
      m->set_texture_offset(kMainTex, read_value<glm::vec2>(value, "offset"));
    } else if (key != "comment") {
      LoadContext::fail("unknown material key '" + key + "'");
    }
  }
  return m;
}

MaterialLibrary& MaterialLibrary::get() {
  static MaterialLibrary library;
  return library;
}

void MaterialLibrary::ensure_loaded() {
  if (loaded_) return;
  // Set before loading because load_json calls ensure_loaded again and would otherwise recurse
  // without end. It also means a file that failed is not read again until clear().
  loaded_ = true;
  materials_.emplace("default", std::make_shared<Material>("default"));
  for (const std::string& texture : TextureLibrary::generated_names()) {
    auto m = std::make_shared<Material>(texture);
    m->set_main_texture(TextureLibrary::get().find(texture));
    materials_.emplace(texture, m);
  }
  // Read after the built-ins are in place, so an entry called "default" replaces the built-in one.
  const auto file = content_dir() / "materials.json";
  if (!std::filesystem::exists(file)) return;
  std::ifstream in(file);
  try {
    load_json(nlohmann::json::parse(in));
  } catch (const std::exception& e) {
    // A bad file does not stop the lookup, and entries stored before the bad one stay.
    warn(file.string() + ": " + e.what());
  }
}

std::shared_ptr<Material> MaterialLibrary::find(std::string_view name) {
  ensure_loaded();
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

std::shared_ptr<Material> MaterialLibrary::require(std::string_view name) {
  if (auto m = find(name)) return m;
  throw DataError("unknown material '" + std::string(name) + "'");
}

void MaterialLibrary::add(std::shared_ptr<Material> material) {
  ensure_loaded();
  // Null is ignored. A name already present is replaced, but fields holding the earlier material
  // keep it.
  if (material) materials_[material->name] = std::move(material);
}

void MaterialLibrary::load_json(const nlohmann::json& materials) {
  ensure_loaded();
  if (!materials.is_object())
    LoadContext::fail("expected an object of materials, found " + json_kind(materials));
  for (const auto& [name, description] : materials.items()) {
    try {
      auto m = material_from_json(description);
      // The library key wins over any "name" inside the description, so a material's name matches
      // the one it is found by.
      m->name = name;
      materials_[name] = std::move(m);
    } catch (const DataError& e) {
      LoadContext::fail("material '" + name + "': " + e.what());
    }
  }
}

void MaterialLibrary::clear() {
  // Materials held elsewhere live on, but later lookups return new objects with new ids.
  materials_.clear();
  loaded_ = false;
}

void FieldCodec<std::shared_ptr<Material>>::load(std::shared_ptr<Material>& v,
                                                 const nlohmann::json& j, LoadContext&) {
  if (j.is_null()) return v.reset();
  if (j.is_string()) {
    // Fields naming the same material share one object, so recolouring it shows on all of them.
    v = MaterialLibrary::get().require(j.get<std::string>());
    return;
  }
  if (!j.is_object())
    LoadContext::fail("expected a material name or description, found " + json_kind(j));
  v = material_from_json(j);
}

}  // namespace engine
