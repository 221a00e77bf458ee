#include "engine/scene/scene_loader.h"

#include <deque>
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

// The text under key, or the fallback when it is missing or not text (the
// loader reports a wrong type where it reads the key for real).
std::string text_or(const json& entry, const char* key, const std::string& fallback) {
  return entry.is_object() && entry.contains(key) && entry[key].is_string()
             ? entry[key].get<std::string>()
             : fallback;
}

// Deeper files would take the loader's recursion past the end of its stack;
// real scenes stay below a dozen levels.
constexpr int kMaxJsonDepth = 256;
constexpr int kMaxObjectDepth = 100;

json read_json_file(const std::filesystem::path& file) {
  std::error_code error;
  // A directory or a pipe is no scene file, and reading a pipe could wait forever.
  if (!std::filesystem::is_regular_file(file, error)) {
    const bool missing = !std::filesystem::exists(file, error);
    throw SceneLoadError(file.string() + (missing ? ": file not found" : ": not a file"));
  }
  std::ifstream in(file);
  if (!in) throw SceneLoadError(file.string() + ": cannot be read");
  const json::parser_callback_t limit_depth = [&file](int depth, json::parse_event_t, json&) {
    if (depth > kMaxJsonDepth)
      throw SceneLoadError(file.string() + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                           " levels");
    return true;
  };
  try {
    return json::parse(in, limit_depth);
  } catch (const json::exception& e) {
    // Also numbers too large for a double, which the parser reports as out of range.
    throw SceneLoadError(file.string() + ": not valid JSON: " + e.what());
  }
}

void collect_prefabs(const json& objects, std::map<std::string, json>& prefabs,
                     const std::filesystem::path& file);

void collect_prefabs_of(const json& entry, std::map<std::string, json>& prefabs,
                        const std::filesystem::path& file) {
  if (!entry.is_object()) return;
  if (entry.contains("prefab") && entry["prefab"].is_string()) {
    std::string path = entry["prefab"].get<std::string>();
    if (path.empty())
      throw SceneLoadError(file.string() + ": object '" + text_or(entry, "id", path) +
                           "': prefab: expected a file path, found empty text");
    if (!prefabs.contains(path)) {
      json prefab;
      try {
        prefab = read_json_file(resolve_content_path(path));
      } catch (const SceneLoadError& e) {
        throw SceneLoadError(file.string() + ": object '" + text_or(entry, "id", path) +
                             "': prefab: " + e.what());
      }
      prefabs.emplace(path, prefab);
      collect_prefabs_of(prefab, prefabs, resolve_content_path(path));
    }
  }
  if (entry.contains("children")) collect_prefabs(entry["children"], prefabs, file);
}

void collect_prefabs(const json& objects, std::map<std::string, json>& prefabs,
                     const std::filesystem::path& file) {
  if (!objects.is_array()) return;
  for (const json& entry : objects) collect_prefabs_of(entry, prefabs, file);
}

// Finds the object entry inside a prefab tree: "" is the root, otherwise a
// local id or a name path below the root ("body/glass").
json* find_in_prefab(json& node, std::string_view key, const std::string& path = {}) {
  if (key.empty() || text_or(node, "id", "") == key || (!path.empty() && path == key)) return &node;
  if (!node.contains("children") || !node["children"].is_array()) return nullptr;
  for (json& child : node["children"]) {
    std::string name = text_or(child, "name", "GameObject");
    if (json* found = find_in_prefab(child, key, path.empty() ? name : path + "/" + name))
      return found;
  }
  return nullptr;
}

// Where ids are registered. Every object is known in each scope it is inside:
// the scene ("first/zone" for object zone of prefab instance first), each
// enclosing prefab instance, and its own instance's private scope ("#3/zone"),
// where the prefab's references resolve, so two instances never mix.
struct Scope {
  std::string prefix;  // "" for the scene, else ends with "/"
  bool named;          // every instance id on the way was written in the file
};
using Scopes = std::vector<Scope>;

struct PendingComponent {
  Component* component;
  const TypeInfo* type;
  const json* entry;  // in the scene, a cached prefab or an overridden copy, all kept to the end
  std::string file;
  std::string object_id;
  std::string scope;
  std::string context;
};

struct PendingParent {
  GameObject* object;
  std::string parent_id;
  std::string file;
  std::string object_id;
  std::string scope;
  std::string context;
};

class Builder : public LoadContext {
 public:
  Builder(Scene& scene, const std::map<std::string, json>& prefabs)
      : scene_(scene), prefabs_(prefabs) {}

  // References resolve in the current prefab's private scope first, then in the scene.
  GameObject& object(std::string_view id) override {
    auto it = resolving_scope_.empty() ? ids_.end() : ids_.find(resolving_scope_ + std::string(id));
    if (it == ids_.end()) it = ids_.find(id);
    if (it == ids_.end()) fail("no object with id '" + std::string(id) + "'");
    if (!it->second.object) fail("several objects go by '" + std::string(id) + "'; give them ids");
    return *it->second.object;
  }

  // How the entry stands in the tree: a prefab's root names its children from
  // below itself, and an instance's own entry places it instead of the root's "parent".
  enum class Place { inside, prefab_root, instance_root };

  GameObject& create(const json& entry, GameObject* parent, const Scopes& scopes,
                     const std::string& file, const std::string& parent_path,
                     Place place = Place::inside) {
    if (!entry.is_object()) fail_in(file, "expected an object, found " + json_kind(entry));
    const DepthGuard guard(depth_);
    if (depth_ > kMaxObjectDepth)
      error(file, text_or(entry, "id", text_or(entry, "name", "GameObject")), "children",
            "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    if (entry.contains("prefab"))
      return create_prefab_instance(entry, parent, scopes, file, parent_path);
    std::string name = read_text(entry, "name", "GameObject", file, text_or(entry, "id", ""));
    std::string path = parent_path.empty() ? name : parent_path + "/" + name;
    const bool named = entry.contains("id");
    if (named && !entry["id"].is_string())
      error(file, path, "id", "expected text, found " + json_kind(entry["id"]));
    std::string id = named ? entry["id"].get<std::string>() : path;
    for (const auto& [key, value] : entry.items())
      if (!kObjectKeys.contains(key)) error(file, id, key, "unknown key");

    GameObject& object = scene_.create_object(name, parent);
    made_.push_back(&object);
    for (const Scope& s : scopes) register_id(s.prefix + id, object, file, id, s.named && named);
    apply_object_settings(object, entry, file, id);
    const std::string& scope = scopes.back().prefix;
    if (place != Place::instance_root && entry.contains("parent")) {
      if (!entry["parent"].is_string())
        error(file, id, "parent", "expected an object id, found " + json_kind(entry["parent"]));
      parents_.push_back({&object, entry["parent"].get<std::string>(), file, id, scope, context_});
    }
    if (entry.contains("components")) add_components(object, entry["components"], file, id, scope);
    if (entry.contains("children")) {
      if (!entry["children"].is_array())
        error(file, id, "children", "expected an array, found " + json_kind(entry["children"]));
      // Below a prefab's root, name paths start at its children, as in overrides.
      for (const json& child : entry["children"])
        create(child, &object, scopes, file, place == Place::inside ? path : "");
    }
    return object;
  }

  void resolve() {
    for (const PendingParent& p : parents_) {
      resolving_scope_ = p.scope;
      context_ = p.context;
      try {
        p.object->transform().set_parent(&object(p.parent_id).transform(), false);
      } catch (const DataError& e) {
        error(p.file, p.object_id, "parent", e.what());
      }
    }
    for (PendingComponent& pc : components_) fill_fields(pc);
    resolving_scope_.clear();
    context_.clear();
  }

  // Every object made so far, in order of creation.
  const std::vector<GameObject*>& made() const { return made_; }

 private:
  struct IdEntry {
    GameObject* object;  // nullptr: several objects share this name path
    bool named;
  };
  // Counts the objects being built, one inside the other, prefab contents included.
  struct DepthGuard {
    explicit DepthGuard(int& depth) : count(++depth) {}
    ~DepthGuard() { --count; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    int& count;
  };

  // Errors inside a prefab also name the instance that brought it in (context_).
  [[noreturn]] void fail_in(const std::string& file, const std::string& message) const {
    throw SceneLoadError(context_ + file + ": " + message);
  }
  [[noreturn]] void error(const std::string& file, const std::string& id, const std::string& field,
                          const std::string& message) const {
    fail_in(file, "object '" + id + "': " + field + ": " + message);
  }

  std::string read_text(const json& entry, const char* key, const std::string& fallback,
                        const std::string& file, const std::string& id) const {
    if (!entry.contains(key)) return fallback;
    if (!entry[key].is_string())
      error(file, id, key, "expected text, found " + json_kind(entry[key]));
    return entry[key].get<std::string>();
  }

  // Ids written in the file must be unique; name paths that repeat (two
  // "Tree" objects) are fine until something refers to one of them.
  void register_id(const std::string& key, GameObject& object, const std::string& file,
                   const std::string& id, bool named) {
    auto [it, added] = ids_.try_emplace(key, IdEntry{&object, named});
    if (added) return;
    if (named && it->second.named) error(file, id, "id", "used by two objects");
    if (named)
      it->second = {&object, true};
    else if (!it->second.named)
      it->second.object = nullptr;
  }

  glm::vec3 read_vec3(const json& entry, const char* key, const std::string& file,
                      const std::string& id) const {
    glm::vec3 v(0.0f);
    struct NoRefs : LoadContext {
      GameObject& object(std::string_view) override { fail("no references here"); }
    } ctx;
    try {
      FieldCodec<glm::vec3>::load(v, entry[key], ctx);
    } catch (const DataError& e) {
      error(file, id, key, e.what());
    }
    return v;
  }

  void apply_object_settings(GameObject& object, const json& entry, const std::string& file,
                             const std::string& id) const {
    object.tag = read_text(entry, "tag", object.tag, file, id);
    object.name = read_text(entry, "name", object.name, file, id);
    if (entry.contains("active")) {
      if (!entry["active"].is_boolean())
        error(file, id, "active", "expected true or false, found " + json_kind(entry["active"]));
      object.set_active(entry["active"].get<bool>());
    }
    Transform& t = object.transform();
    if (entry.contains("position")) t.set_local_position(read_vec3(entry, "position", file, id));
    if (entry.contains("rotation"))
      t.set_local_euler_angles(read_vec3(entry, "rotation", file, id));
    if (entry.contains("scale")) t.set_local_scale(read_vec3(entry, "scale", file, id));
  }

  void add_components(GameObject& object, const json& list, const std::string& file,
                      const std::string& id, const std::string& scope) {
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
      components_.push_back({&component, type, &c, file, id, scope, context_});
    }
  }

  void fill_fields(PendingComponent& pc) {
    resolving_scope_ = pc.scope;
    context_ = pc.context;
    for (const auto& [key, value] : pc.entry->items()) {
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

  void apply_overrides(json& prefab, const json& overrides, const std::string& file,
                       const std::string& id) const {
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

  void override_components(json& node, const json& changes, const std::string& file,
                           const std::string& where) const {
    if (!changes.is_object())
      error(file, where, "components", "expected an object of component types");
    for (const auto& [type_name, fields] : changes.items()) {
      json* target = nullptr;
      if (node.contains("components") && node["components"].is_array())
        for (json& c : node["components"])
          if (text_or(c, "type", "") == type_name) {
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

  GameObject& create_prefab_instance(const json& entry, GameObject* parent, const Scopes& scopes,
                                     const std::string& file, const std::string& parent_path) {
    if (!entry["prefab"].is_string())
      error(file, text_or(entry, "id", "?"), "prefab", "expected a file path");
    std::string prefab_path = entry["prefab"].get<std::string>();
    auto found = prefabs_.find(prefab_path);
    if (found == prefabs_.end())
      error(file, text_or(entry, "id", prefab_path), "prefab", "prefab file not read");
    // Most instances change nothing inside; only those that do build from a copy of their own.
    json* own = entry.contains("overrides") ? &overridden_.emplace_back(found->second) : nullptr;
    const json* prefab = own ? own : &found->second;
    std::string name = read_text(entry, "name", text_or(*prefab, "name", "GameObject"), file,
                                 text_or(entry, "id", prefab_path));
    const bool named = entry.contains("id");
    if (named && !entry["id"].is_string())
      error(file, name, "id", "expected text, found " + json_kind(entry["id"]));
    std::string id = named ? entry["id"].get<std::string>()
                           : (parent_path.empty() ? name : parent_path + "/" + name);
    for (const auto& [key, value] : entry.items())
      if (!kObjectKeys.contains(key) || key == "children" || key == "components")
        error(file, id, key, "not allowed on a prefab instance");
    if (std::find(building_.begin(), building_.end(), prefab_path) != building_.end())
      error(file, id, "prefab", prefab_path + " contains itself");
    if (own) apply_overrides(*own, entry["overrides"], file, id);
    // An id written twice fails here, before anything inside the prefab is named.
    for (const Scope& s : scopes)
      if (named && s.named && ids_.contains(s.prefix + id) && ids_.at(s.prefix + id).named)
        error(file, id, "id", "used by two objects");

    Scopes inner;
    for (const Scope& s : scopes) inner.push_back({s.prefix + id + "/", s.named && named});
    inner.push_back({"#" + std::to_string(++instance_count_) + "/", true});
    const std::string outer_context = context_;
    context_ += file + ": object '" + id + "': prefab " + prefab_path + ": ";
    building_.push_back(prefab_path);
    GameObject& root = create(*prefab, parent, inner, resolve_content_path(prefab_path).string(),
                              "", Place::instance_root);
    building_.pop_back();
    context_ = outer_context;

    for (const Scope& s : scopes) register_id(s.prefix + id, root, file, id, s.named && named);
    apply_object_settings(root, entry, file, id);
    if (entry.contains("parent")) {
      if (!entry["parent"].is_string()) error(file, id, "parent", "expected an object id");
      parents_.push_back(
          {&root, entry["parent"].get<std::string>(), file, id, scopes.back().prefix, context_});
    }
    return root;
  }

  Scene& scene_;
  const std::map<std::string, json>& prefabs_;
  std::map<std::string, IdEntry, std::less<>> ids_;
  std::vector<PendingComponent> components_;
  std::deque<json> overridden_;  // copies of prefabs changed by their instance, kept in place
  std::vector<PendingParent> parents_;
  std::vector<GameObject*> made_;
  std::vector<std::string> building_;  // prefab files being built, outermost first
  std::string resolving_scope_;
  std::string context_;
  int instance_count_ = 0;
  int depth_ = 0;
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
  const json& name = doc.root.contains("name") ? doc.root["name"] : json(doc.file.stem().string());
  if (!name.is_string())
    throw SceneLoadError(doc.file.string() + ": name: expected text, found " + json_kind(name));
  auto scene = std::make_unique<Scene>(name.get<std::string>(), build_index);
  Builder builder(*scene, doc.prefabs);
  for (const json& entry : doc.root["objects"])
    builder.create(entry, nullptr, {{"", true}}, doc.file.string(), "");
  builder.resolve();
  return scene;
}

std::unique_ptr<Scene> load_scene_file(const std::filesystem::path& file, int build_index) {
  return build_scene(read_scene_document(file), build_index);
}

GameObject& instantiate_prefab(Scene& scene, const std::filesystem::path& file,
                               GameObject* parent) {
  const std::filesystem::path path = resolve_content_path(file.string());
  std::map<std::string, json> prefabs;
  json root = read_json_file(path);
  collect_prefabs_of(root, prefabs, path);
  const bool was_building = scene.building();
  scene.set_building(true);
  Builder builder(scene, prefabs);
  GameObject* made = nullptr;
  try {
    made =
        &builder.create(root, parent, {{"", true}}, path.string(), "", Builder::Place::prefab_root);
    builder.resolve();
  } catch (...) {
    // Nothing of a broken prefab stays behind in the running scene.
    scene.discard(builder.made());
    scene.set_building(was_building);
    throw;
  }
  scene.set_building(was_building);
  made->hierarchy_changed();
  return *made;
}

}  // namespace engine
