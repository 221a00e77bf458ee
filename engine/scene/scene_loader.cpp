#include "engine/scene/scene_loader.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/reflect/registry.h"
#include "engine/scene/content.h"

namespace engine {
namespace {

using nlohmann::json;

const std::set<std::string, std::less<>> kObjectKeys = {
    "id",     "name",       "tag",      "active", "position",  "rotation", "scale",
    "parent", "components", "children", "prefab", "overrides", "comment"};

std::filesystem::path resolve_content_path(const std::string& path) {
  std::filesystem::path p(path);
  return p.is_absolute() ? p : content_dir() / p;
}

json read_json_file(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw SceneLoadError(file.string() + ": file not found");
  try {
    return json::parse(in);
  } catch (const json::parse_error& e) {
    throw SceneLoadError(file.string() + ": not valid JSON: " + e.what());
  }
}

void collect_prefabs(const json& objects, std::map<std::string, json>& prefabs,
                     const std::filesystem::path& file);

void collect_prefabs_of(const json& spec, std::map<std::string, json>& prefabs,
                        const std::filesystem::path& file) {
  if (!spec.is_object()) return;
  if (spec.contains("prefab") && spec["prefab"].is_string()) {
    std::string path = spec["prefab"].get<std::string>();
    if (!prefabs.contains(path)) {
      json prefab = read_json_file(resolve_content_path(path));
      prefabs.emplace(path, prefab);
      collect_prefabs_of(prefab, prefabs, resolve_content_path(path));
    }
  }
  if (spec.contains("children")) collect_prefabs(spec["children"], prefabs, file);
}

void collect_prefabs(const json& objects, std::map<std::string, json>& prefabs,
                     const std::filesystem::path& file) {
  if (!objects.is_array()) return;
  for (const json& spec : objects) collect_prefabs_of(spec, prefabs, file);
}

// Finds the object spec inside a prefab tree: "" is the root, otherwise a
// local id or a name path below the root ("body/glass").
json* find_in_prefab(json& node, std::string_view key, const std::string& path = {}) {
  if (key.empty() || node.value("id", std::string()) == key || (!path.empty() && path == key))
    return &node;
  if (!node.contains("children") || !node["children"].is_array()) return nullptr;
  for (json& child : node["children"]) {
    std::string name = child.is_object() ? child.value("name", std::string("GameObject")) : "";
    if (json* found = find_in_prefab(child, key, path.empty() ? name : path + "/" + name))
      return found;
  }
  return nullptr;
}

struct PendingComponent {
  Component* component;
  const TypeInfo* type;
  json spec;
  std::string file;
  std::string object_id;
  std::string ns;
};

struct PendingParent {
  GameObject* object;
  std::string parent_id;
  std::string file;
  std::string object_id;
  std::string ns;
};

class Builder : public LoadContext {
 public:
  Builder(Scene& scene, const std::map<std::string, json>& prefabs)
      : scene_(scene), prefabs_(prefabs) {}

  GameObject& object(std::string_view id) override {
    if (!resolving_ns_.empty()) {
      auto local = ids_.find(resolving_ns_ + "/" + std::string(id));
      if (local != ids_.end()) return *local->second;
    }
    auto it = ids_.find(std::string(id));
    if (it == ids_.end()) fail("no object with id '" + std::string(id) + "'");
    return *it->second;
  }

  GameObject& create(const json& spec, GameObject* parent, const std::string& ns,
                     const std::string& file, const std::string& parent_path) {
    if (!spec.is_object())
      throw SceneLoadError(file + ": expected an object, found " + json_kind(spec));
    if (spec.contains("prefab")) return create_prefab_instance(spec, parent, ns, file, parent_path);
    std::string name = read_text(spec, "name", "GameObject", file, spec.value("id", std::string()));
    std::string path = parent_path.empty() ? name : parent_path + "/" + name;
    std::string id =
        spec.contains("id") && spec["id"].is_string() ? spec["id"].get<std::string>() : path;
    if (spec.contains("id") && !spec["id"].is_string())
      error(file, path, "id", "expected text, found " + json_kind(spec["id"]));
    for (const auto& [key, value] : spec.items())
      if (!kObjectKeys.contains(key)) error(file, id, key, "unknown key");

    GameObject& object = scene_.create_object(name, parent);
    register_id(ns.empty() ? id : ns + "/" + id, object, file);
    apply_object_settings(object, spec, file, id);
    if (spec.contains("parent")) {
      if (!spec["parent"].is_string())
        error(file, id, "parent", "expected an object id, found " + json_kind(spec["parent"]));
      parents_.push_back({&object, spec["parent"].get<std::string>(), file, id, ns});
    }
    if (spec.contains("components")) add_components(object, spec["components"], file, id, ns);
    if (spec.contains("children")) {
      if (!spec["children"].is_array())
        error(file, id, "children", "expected an array, found " + json_kind(spec["children"]));
      for (const json& child : spec["children"]) create(child, &object, ns, file, path);
    }
    return object;
  }

  void resolve() {
    for (const PendingParent& p : parents_) {
      resolving_ns_ = p.ns;
      try {
        p.object->transform().set_parent(&object(p.parent_id).transform(), false);
      } catch (const DataError& e) {
        error(p.file, p.object_id, "parent", e.what());
      }
    }
    for (PendingComponent& pc : components_) fill_fields(pc);
    resolving_ns_.clear();
  }

 private:
  [[noreturn]] static void error(const std::string& file, const std::string& id,
                                 const std::string& field, const std::string& message) {
    throw SceneLoadError(file + ": object '" + id + "': " + field + ": " + message);
  }

  static std::string read_text(const json& spec, const char* key, const char* fallback,
                               const std::string& file, const std::string& id) {
    if (!spec.contains(key)) return fallback;
    if (!spec[key].is_string())
      error(file, id, key, "expected text, found " + json_kind(spec[key]));
    return spec[key].get<std::string>();
  }

  void register_id(const std::string& id, GameObject& object, const std::string& file) {
    if (!ids_.emplace(id, &object).second) error(file, id, "id", "used by two objects");
  }

  static glm::vec3 read_vec3(const json& spec, const char* key, const std::string& file,
                             const std::string& id) {
    glm::vec3 v(0.0f);
    struct NoRefs : LoadContext {
      GameObject& object(std::string_view) override { fail("no references here"); }
    } ctx;
    try {
      FieldCodec<glm::vec3>::load(v, spec[key], ctx);
    } catch (const DataError& e) {
      error(file, id, key, e.what());
    }
    return v;
  }

  void apply_object_settings(GameObject& object, const json& spec, const std::string& file,
                             const std::string& id) {
    object.tag = read_text(spec, "tag", object.tag.c_str(), file, id);
    object.name = read_text(spec, "name", object.name.c_str(), file, id);
    if (spec.contains("active")) {
      if (!spec["active"].is_boolean())
        error(file, id, "active", "expected true or false, found " + json_kind(spec["active"]));
      object.set_active(spec["active"].get<bool>());
    }
    Transform& t = object.transform();
    if (spec.contains("position")) t.set_local_position(read_vec3(spec, "position", file, id));
    if (spec.contains("rotation")) t.set_local_euler_angles(read_vec3(spec, "rotation", file, id));
    if (spec.contains("scale")) t.set_local_scale(read_vec3(spec, "scale", file, id));
  }

  void add_components(GameObject& object, const json& list, const std::string& file,
                      const std::string& id, const std::string& ns) {
    if (!list.is_array())
      error(file, id, "components", "expected an array, found " + json_kind(list));
    for (size_t i = 0; i < list.size(); ++i) {
      const json& c = list[i];
      std::string where = "components[" + std::to_string(i) + "]";
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        error(file, id, where, "expected an object with a \"type\"");
      std::string type_name = c["type"].get<std::string>();
      const TypeInfo* type = TypeRegistry::get().find(type_name);
      if (!type || !type->create)
        error(file, id, where, "unknown component type '" + type_name + "'");
      Component& component = object.attach(type->create());
      if (c.contains("enabled")) {
        if (!c["enabled"].is_boolean())
          error(file, id, type_name + ".enabled",
                "expected true or false, found " + json_kind(c["enabled"]));
        component.set_enabled(c["enabled"].get<bool>());
      }
      components_.push_back({&component, type, c, file, id, ns});
    }
  }

  void fill_fields(PendingComponent& pc) {
    resolving_ns_ = pc.ns;
    for (const auto& [key, value] : pc.spec.items()) {
      if (key == "type" || key == "enabled" || key == "comment") continue;
      const FieldInfo* field = pc.type->field(key);
      if (!field) error(pc.file, pc.object_id, pc.type->name + "." + key, "unknown field");
      try {
        field->load(*pc.component, value, *this);
      } catch (const DataError& e) {
        error(pc.file, pc.object_id, pc.type->name + "." + key, e.what());
      }
    }
  }

  static void apply_overrides(json& prefab, const json& overrides, const std::string& file,
                              const std::string& id) {
    if (!overrides.is_object())
      error(file, id, "overrides", "expected an object, found " + json_kind(overrides));
    for (const auto& [target, change] : overrides.items()) {
      json* node = find_in_prefab(prefab, target);
      if (!node) error(file, id, "overrides", "the prefab has no object '" + target + "'");
      if (!change.is_object())
        error(file, id, "overrides." + target, "expected an object, found " + json_kind(change));
      for (const auto& [key, value] : change.items()) {
        if (key == "components") {
          override_components(*node, value, file, id + ": overrides." + target);
        } else if (key == "children" || key == "prefab" || !kObjectKeys.contains(key)) {
          error(file, id, "overrides." + target + "." + key, "cannot be overridden");
        } else {
          (*node)[key] = value;
        }
      }
    }
  }

  static void override_components(json& node, const json& changes, const std::string& file,
                                  const std::string& where) {
    if (!changes.is_object())
      error(file, where, "components", "expected an object of component types");
    for (const auto& [type_name, fields] : changes.items()) {
      json* target = nullptr;
      if (node.contains("components") && node["components"].is_array())
        for (json& c : node["components"])
          if (c.is_object() && c.value("type", std::string()) == type_name) {
            target = &c;
            break;
          }
      if (!target)
        error(file, where, "components." + type_name, "the prefab object has no such component");
      if (!fields.is_object())
        error(file, where, "components." + type_name, "expected an object of fields");
      for (const auto& [field, value] : fields.items()) (*target)[field] = value;
    }
  }

  GameObject& create_prefab_instance(const json& spec, GameObject* parent, const std::string& ns,
                                     const std::string& file, const std::string& parent_path) {
    if (!spec["prefab"].is_string())
      error(file, spec.value("id", std::string("?")), "prefab", "expected a file path");
    std::string prefab_path = spec["prefab"].get<std::string>();
    auto found = prefabs_.find(prefab_path);
    if (found == prefabs_.end())
      error(file, spec.value("id", prefab_path), "prefab", "prefab file not read");
    json prefab = found->second;
    std::string prefab_file = resolve_content_path(prefab_path).string();
    std::string name = spec.contains("name") && spec["name"].is_string()
                           ? spec["name"].get<std::string>()
                           : prefab.value("name", std::string("GameObject"));
    std::string id = spec.contains("id") && spec["id"].is_string()
                         ? spec["id"].get<std::string>()
                         : (parent_path.empty() ? name : parent_path + "/" + name);
    for (const auto& [key, value] : spec.items())
      if (!kObjectKeys.contains(key) || key == "children" || key == "components")
        error(file, id, key, "not allowed on a prefab instance");
    if (spec.contains("overrides")) apply_overrides(prefab, spec["overrides"], file, id);
    std::string instance_ns = ns.empty() ? id : ns + "/" + id;
    prefab.erase("parent");
    GameObject& root = create(prefab, parent, instance_ns, prefab_file, "");
    register_id(instance_ns, root, file);
    json settings = spec;
    settings.erase("id");
    apply_object_settings(root, settings, file, id);
    if (spec.contains("parent")) {
      if (!spec["parent"].is_string()) error(file, id, "parent", "expected an object id");
      parents_.push_back({&root, spec["parent"].get<std::string>(), file, id, ns});
    }
    return root;
  }

  Scene& scene_;
  const std::map<std::string, json>& prefabs_;
  std::map<std::string, GameObject*, std::less<>> ids_;
  std::vector<PendingComponent> components_;
  std::vector<PendingParent> parents_;
  std::string resolving_ns_;
};

}  // namespace

SceneDocument read_scene_document(const std::filesystem::path& file) {
  SceneDocument doc;
  doc.file = file;
  doc.root = read_json_file(file);
  if (!doc.root.is_object() || !doc.root.contains("objects") || !doc.root["objects"].is_array())
    throw SceneLoadError(file.string() + ": expected {\"objects\": [...]} at the top");
  collect_prefabs(doc.root["objects"], doc.prefabs, file);
  return doc;
}

std::unique_ptr<Scene> build_scene(const SceneDocument& doc, int build_index) {
  std::string name = doc.root.value("name", doc.file.stem().string());
  auto scene = std::make_unique<Scene>(name, build_index);
  Builder builder(*scene, doc.prefabs);
  for (const json& spec : doc.root["objects"])
    builder.create(spec, nullptr, "", doc.file.string(), "");
  builder.resolve();
  return scene;
}

std::unique_ptr<Scene> load_scene_file(const std::filesystem::path& file, int build_index) {
  return build_scene(read_scene_document(file), build_index);
}

GameObject& instantiate_prefab(Scene& scene, const std::filesystem::path& file,
                               GameObject* parent) {
  std::map<std::string, json> prefabs;
  json root = read_json_file(resolve_content_path(file.string()));
  collect_prefabs_of(root, prefabs, file);
  const bool was_building = scene.building();
  scene.set_building(true);
  GameObject* made = nullptr;
  try {
    Builder builder(scene, prefabs);
    made = &builder.create(root, parent, "", resolve_content_path(file.string()).string(), "");
    builder.resolve();
  } catch (...) {
    if (made) scene.queue_destroy(*made);
    scene.set_building(was_building);
    throw;
  }
  scene.set_building(was_building);
  made->hierarchy_changed();
  return *made;
}

}  // namespace engine
