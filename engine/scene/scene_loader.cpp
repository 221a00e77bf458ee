#include "engine/scene/scene_loader.h"

#include <deque>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/reflect/registry.h"
#include "engine/scene/content.h"

namespace engine {
namespace {

using nlohmann::json;

const std::set<std::string, std::less<>> kObjectKeys = {
    "id",     "name",       "tag",      "active", "position",  "rotation", "scale",
    "parent", "components", "children", "prefab", "overrides", "comment",  "choice"};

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
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneLoadError(file.string() + ": cannot be read");
  // Parsed from memory: the parser reads a stream one character at a time.
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw SceneLoadError(file.string() + ": cannot be read");
  const json::parser_callback_t limit_depth = [&file](int depth, json::parse_event_t, json&) {
    if (depth > kMaxJsonDepth)
      throw SceneLoadError(file.string() + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                           " levels");
    return true;
  };
  try {
    return json::parse(text, limit_depth);
  } catch (const json::exception& e) {
    // Also numbers too large for a double, which the parser reports as out of range.
    throw SceneLoadError(file.string() + ": not valid JSON: " + e.what());
  }
}

// The child a load keeps of an object marked as a choice; nullopt when it keeps them all.
std::optional<size_t> kept_child(const json& entry, const SceneChoices& choices) {
  if (!entry.contains("choice")) return std::nullopt;
  const auto chosen = choices.find(text_or(entry, "choice", ""));
  if (chosen == choices.end()) return std::nullopt;
  return static_cast<size_t>(chosen->second);
}

void collect_prefabs_of(const json& entry, std::map<std::string, json>& prefabs,
                        const std::filesystem::path& file, const SceneChoices& choices) {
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
      // Map entries stay put as others join, so the stored tree is walked, not a copy.
      const json& stored = prefabs.emplace(path, std::move(prefab)).first->second;
      collect_prefabs_of(stored, prefabs, resolve_content_path(path), choices);
    }
  }
  if (!entry.contains("children") || !entry["children"].is_array()) return;
  // The alternatives a load leaves out are not even read.
  const std::optional<size_t> kept = kept_child(entry, choices);
  const json& children = entry["children"];
  for (size_t i = 0; i < children.size(); ++i)
    if (!kept || i == *kept) collect_prefabs_of(children[i], prefabs, file, choices);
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

// One object as the files describe it, made later in the order planned: its
// components follow it, then its children.
struct PlannedObject {
  std::string name;
  int parent;  // index of an object planned before it, or -1 for a root
  std::optional<std::string> tag;
  std::optional<bool> active;
  std::optional<glm::vec3> position, rotation, scale;
  size_t first_component = 0;
  size_t component_count = 0;
};

// Where a pending piece came from, for its errors, and the scope its references resolve in.
// A city has tens of thousands of pieces from a few files and prefabs: each text is kept once
// by the planner and pointed at.
struct Origin {
  const std::string* file;
  const std::string* object_id;
  const std::string* scope;
  const std::string* context;
};

struct PendingComponent {
  int object;
  const TypeInfo* type;
  std::optional<bool> enabled;
  const json* entry;  // in the scene, a cached prefab or an overridden copy, all kept to the end
  Origin origin;
};

struct PendingParent {
  int object;
  std::string parent_id;
  Origin origin;
};

// Works out everything the files say, in the order the objects are to be made,
// and reports every problem of their structure, without making anything: it
// may run on a worker while the game goes on. Build then makes the objects and
// fills the components' fields on the main thread.
class Planner {
 public:
  explicit Planner(const std::map<std::string, json>& prefabs, SceneChoices choices = {})
      : prefabs_(prefabs), choices_(std::move(choices)) {}
  Planner(const Planner&) = delete;
  Planner& operator=(const Planner&) = delete;

  // How the entry stands in the tree: a prefab's root names its children from
  // below itself, and an instance's own entry places it instead of the root's "parent".
  enum class Place { inside, prefab_root, instance_root };

  // Returns the index of the planned object.
  int create(const json& entry, int parent, const Scopes& scopes, const std::string& file,
             const std::string& parent_path, Place place = Place::inside) {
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

    const int object = static_cast<int>(objects_.size());
    PlannedObject& planned = objects_.emplace_back();
    planned.name = name;
    planned.parent = parent;
    for (const Scope& s : scopes) register_id(s.prefix + id, object, file, id, s.named && named);
    apply_object_settings(objects_[object], entry, file, id);
    const std::string& scope = scopes.back().prefix;
    if (place != Place::instance_root && entry.contains("parent")) {
      if (!entry["parent"].is_string())
        error(file, id, "parent", "expected an object id, found " + json_kind(entry["parent"]));
      parents_.push_back({object, entry["parent"].get<std::string>(), origin(file, id, scope)});
    }
    objects_[object].first_component = components_.size();
    if (entry.contains("components")) add_components(object, entry["components"], file, id, scope);
    objects_[object].component_count = components_.size() - objects_[object].first_component;
    if (entry.contains("choice") && !entry["choice"].is_string())
      error(file, id, "choice", "expected text, found " + json_kind(entry["choice"]));
    if (entry.contains("children")) {
      if (!entry["children"].is_array())
        error(file, id, "children", "expected an array, found " + json_kind(entry["children"]));
      const std::optional<size_t> kept = kept_child(entry, choices_);
      const json& children = entry["children"];
      for (size_t i = 0; i < children.size(); ++i) {
        if (kept && i != *kept) {
          stand_in_for(children[i], object, scopes, file);
          continue;
        }
        // Below a prefab's root, name paths start at its children, as in overrides.
        create(children[i], object, scopes, file, place == Place::inside ? path : "");
      }
    }
    return object;
  }

  // Whether the id, or an object it lies inside, is an alternative this load left out.
  bool left_out(std::string_view key) const {
    for (size_t end = key.find('/');; end = key.find('/', end + 1)) {
      if (left_out_.contains(key.substr(0, end))) return true;
      if (end == std::string_view::npos) return false;
    }
  }

  // What the plan holds, for Build.
  const std::vector<PlannedObject>& objects() const { return objects_; }
  const std::vector<PendingComponent>& components() const { return components_; }
  const std::vector<PendingParent>& parents() const { return parents_; }
  // The object by that id in a scope ("" for the scene); -1 when several share it, nullopt
  // when none has it.
  std::optional<int> find_id(std::string_view key) const {
    auto it = ids_.find(key);
    if (it == ids_.end()) return std::nullopt;
    return it->second.object;
  }

  [[noreturn]] static void error(const std::string& context, const std::string& file,
                                 const std::string& id, const std::string& field,
                                 const std::string& message) {
    throw SceneLoadError(context + file + ": object '" + id + "': " + field + ": " + message);
  }

 private:
  struct IdEntry {
    int object;  // -1: several objects share this name path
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
    error(context_, file, id, field, message);
  }

  std::string read_text(const json& entry, const char* key, const std::string& fallback,
                        const std::string& file, const std::string& id) const {
    if (!entry.contains(key)) return fallback;
    if (!entry[key].is_string())
      error(file, id, key, "expected text, found " + json_kind(entry[key]));
    return entry[key].get<std::string>();
  }

  // An alternative not chosen: an empty, inactive object stands in for it, named and placed as
  // its entry says. References to it, or to what it would hold, read null rather than fail.
  void stand_in_for(const json& child, int parent, const Scopes& scopes, const std::string& file) {
    if (!child.is_object()) fail_in(file, "expected an object, found " + json_kind(child));
    const std::string id = text_or(child, "id", "");
    PlannedObject& planned = objects_.emplace_back();
    planned.name = "GameObject";
    planned.parent = parent;
    planned.first_component = components_.size();
    apply_object_settings(planned, child, file, id);
    planned.active = false;
    if (id.empty()) return;
    for (const Scope& s : scopes) left_out_.insert(s.prefix + id);
  }

  // Ids written in the file must be unique; name paths that repeat (two
  // "Tree" objects) are fine until something refers to one of them.
  void register_id(const std::string& key, int object, const std::string& file,
                   const std::string& id, bool named) {
    auto [it, added] = ids_.try_emplace(key, IdEntry{object, named});
    if (added) return;
    if (named && it->second.named) error(file, id, "id", "used by two objects");
    if (named)
      it->second = {object, true};
    else if (!it->second.named)
      it->second.object = -1;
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

  // A later setting of the same kind wins, as it would on the made object.
  void apply_object_settings(PlannedObject& object, const json& entry, const std::string& file,
                             const std::string& id) const {
    if (entry.contains("tag")) object.tag = read_text(entry, "tag", "", file, id);
    object.name = read_text(entry, "name", object.name, file, id);
    if (entry.contains("active")) {
      if (!entry["active"].is_boolean())
        error(file, id, "active", "expected true or false, found " + json_kind(entry["active"]));
      object.active = entry["active"].get<bool>();
    }
    if (entry.contains("position")) object.position = read_vec3(entry, "position", file, id);
    if (entry.contains("rotation")) object.rotation = read_vec3(entry, "rotation", file, id);
    if (entry.contains("scale")) object.scale = read_vec3(entry, "scale", file, id);
  }

  void add_components(int object, const json& list, const std::string& file, const std::string& id,
                      const std::string& scope) {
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
      std::optional<bool> enabled;
      if (c.contains("enabled")) {
        if (!c["enabled"].is_boolean())
          error(file, id, type_name + ".enabled",
                "expected true or false, found " + json_kind(c["enabled"]));
        enabled = c["enabled"].get<bool>();
      }
      components_.push_back({object, type, enabled, &c, origin(file, id, scope)});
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

  // Most instances change nothing inside; those that do build from a changed copy, and those
  // that change the same prefab alike share one: a city has over a thousand such instances and
  // about a hundred different changes. A copy is only read once it is made.
  const json& overridden(const json& prefab, const std::string& prefab_path, const json& overrides,
                         const std::string& file, const std::string& id) {
    std::string change = prefab_path + '\n' + overrides.dump();
    if (auto made = overridden_alike_.find(change); made != overridden_alike_.end())
      return *made->second;
    json& own = overridden_.emplace_back(prefab);
    apply_overrides(own, overrides, file, id);
    overridden_alike_.emplace(std::move(change), &own);
    return own;
  }

  int create_prefab_instance(const json& entry, int parent, const Scopes& scopes,
                             const std::string& file, const std::string& parent_path) {
    if (!entry["prefab"].is_string())
      error(file, text_or(entry, "id", "?"), "prefab", "expected a file path");
    std::string prefab_path = entry["prefab"].get<std::string>();
    auto found = prefabs_.find(prefab_path);
    if (found == prefabs_.end())
      error(file, text_or(entry, "id", prefab_path), "prefab", "prefab file not read");
    const json* prefab = &found->second;
    std::string name = read_text(entry, "name", text_or(*prefab, "name", "GameObject"), file,
                                 text_or(entry, "id", prefab_path));
    const bool named = entry.contains("id");
    if (named && !entry["id"].is_string())
      error(file, name, "id", "expected text, found " + json_kind(entry["id"]));
    std::string id = named ? entry["id"].get<std::string>()
                           : (parent_path.empty() ? name : parent_path + "/" + name);
    for (const auto& [key, value] : entry.items())
      if (!kObjectKeys.contains(key) || key == "children" || key == "components" || key == "choice")
        error(file, id, key, "not allowed on a prefab instance");
    if (std::find(building_.begin(), building_.end(), prefab_path) != building_.end())
      error(file, id, "prefab", prefab_path + " contains itself");
    if (entry.contains("overrides"))
      prefab = &overridden(found->second, prefab_path, entry["overrides"], file, id);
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
    const int root = create(*prefab, parent, inner, resolve_content_path(prefab_path).string(), "",
                            Place::instance_root);
    building_.pop_back();
    context_ = outer_context;

    for (const Scope& s : scopes) register_id(s.prefix + id, root, file, id, s.named && named);
    apply_object_settings(objects_[root], entry, file, id);
    if (entry.contains("parent")) {
      if (!entry["parent"].is_string()) error(file, id, "parent", "expected an object id");
      parents_.push_back(
          {root, entry["parent"].get<std::string>(), origin(file, id, scopes.back().prefix)});
    }
    return root;
  }

  // The place in the files being planned now, its texts kept once.
  Origin origin(const std::string& file, const std::string& id, const std::string& scope) {
    return {&kept(file), &kept(id), &kept(scope), &kept(context_)};
  }
  const std::string& kept(const std::string& text) { return *texts_.insert(text).first; }

  const std::map<std::string, json>& prefabs_;
  const SceneChoices choices_;
  std::set<std::string, std::less<>> left_out_;  // ids of the alternatives not chosen
  std::unordered_set<std::string> texts_;        // what origins point at; elements never move
  std::vector<PlannedObject> objects_;
  std::map<std::string, IdEntry, std::less<>> ids_;
  std::vector<PendingComponent> components_;
  std::deque<json> overridden_;  // copies of prefabs changed by their instances, kept in place
  std::unordered_map<std::string, const json*> overridden_alike_;  // by prefab and change
  std::vector<PendingParent> parents_;
  std::vector<std::string> building_;  // prefab files being built, outermost first
  std::string context_;
  int instance_count_ = 0;
  int depth_ = 0;
};

// Makes a plan's objects in a scene and fills their fields, resolving references
// through the plan's ids.
class Build : public LoadContext {
 public:
  Build(Scene& scene, const Planner& plan) : scene_(scene), plan_(plan) {}

  // References resolve in the current prefab's private scope first, then in the scene.
  GameObject& object(std::string_view id) override {
    std::optional<int> found;
    if (!resolving_scope_.empty()) found = plan_.find_id(resolving_scope_ + std::string(id));
    if (!found) found = plan_.find_id(id);
    if (!found) fail("no object with id '" + std::string(id) + "'");
    if (*found < 0) fail("several objects go by '" + std::string(id) + "'; give them ids");
    return *made_[static_cast<size_t>(*found)];
  }

  bool left_out(std::string_view id) const override {
    const std::string scoped = resolving_scope_ + std::string(id);
    if (plan_.find_id(scoped) || plan_.find_id(id)) return false;
    return plan_.left_out(scoped) || plan_.left_out(id);
  }

  // The planned roots go under parent, or become the scene's roots.
  void make(GameObject* parent) {
    made_.reserve(plan_.objects().size());
    components_.reserve(plan_.components().size());
    for (const PlannedObject& planned : plan_.objects()) {
      GameObject* above = planned.parent < 0 ? parent : made_[static_cast<size_t>(planned.parent)];
      GameObject& object = scene_.create_object(planned.name, above);
      made_.push_back(&object);
      apply_settings(object, planned);
      for (size_t i = 0; i < planned.component_count; ++i)
        attach(object, plan_.components()[planned.first_component + i]);
    }
  }

  void resolve() {
    for (const PendingParent& p : plan_.parents()) {
      resolving_scope_ = *p.origin.scope;
      try {
        made_[static_cast<size_t>(p.object)]->transform().set_parent(
            &object(p.parent_id).transform(), false);
      } catch (const DataError& e) {
        fail_at(p.origin, "parent", e.what());
      }
    }
    for (size_t i = 0; i < components_.size(); ++i)
      fill_fields(*components_[i], plan_.components()[i]);
    resolving_scope_.clear();
  }

  // Every object made so far, in order of creation.
  const std::vector<GameObject*>& made() const { return made_; }

 private:
  static void apply_settings(GameObject& object, const PlannedObject& planned) {
    if (planned.tag) object.tag = *planned.tag;
    if (planned.active) object.set_active(*planned.active);
    Transform& t = object.transform();
    if (planned.position) t.set_local_position(*planned.position);
    if (planned.rotation) t.set_local_euler_angles(*planned.rotation);
    if (planned.scale) t.set_local_scale(*planned.scale);
  }

  void attach(GameObject& object, const PendingComponent& planned) {
    Component& component = object.attach(planned.type->create());
    if (planned.enabled) component.set_enabled(*planned.enabled);
    components_.push_back(&component);
  }

  void fill_fields(Component& component, const PendingComponent& pc) {
    resolving_scope_ = *pc.origin.scope;
    for (const auto& [key, value] : pc.entry->items()) {
      if (key == "type" || key == "enabled" || key == "comment") continue;
      const FieldInfo* field = pc.type->field(key);
      if (!field) fail_at(pc.origin, pc.type->name + "." + key, "unknown field");
      try {
        field->load(component, value, *this);
      } catch (const DataError& e) {
        fail_at(pc.origin, pc.type->name + "." + key, e.what());
      }
    }
  }

  [[noreturn]] static void fail_at(const Origin& origin, const std::string& field,
                                   const std::string& message) {
    Planner::error(*origin.context, *origin.file, *origin.object_id, field, message);
  }

  Scene& scene_;
  const Planner& plan_;
  std::vector<GameObject*> made_;
  std::vector<Component*> components_;  // in the plan's order
  std::string resolving_scope_;
};

std::string scene_name(const SceneDocument& doc) {
  const json& name = doc.root.contains("name") ? doc.root["name"] : json(doc.file.stem().string());
  if (!name.is_string())
    throw SceneLoadError(doc.file.string() + ": name: expected text, found " + json_kind(name));
  return name.get<std::string>();
}

void plan_objects(Planner& planner, const SceneDocument& doc) {
  for (const json& entry : doc.root["objects"])
    planner.create(entry, -1, {{"", true}}, doc.file.string(), "");
}

std::unique_ptr<Scene> build_planned(const std::string& name, int build_index,
                                     const Planner& planner) {
  auto scene = std::make_unique<Scene>(name, build_index);
  Build build(*scene, planner);
  build.make(nullptr);
  build.resolve();
  return scene;
}

}  // namespace

struct PreparedScene::Plan {
  Plan(SceneDocument document, int index, const SceneChoices& choices)
      : doc(std::move(document)),
        name(scene_name(doc)),
        build_index(index),
        planner(doc.prefabs, choices) {}
  SceneDocument doc;
  std::string name;
  int build_index;
  Planner planner;
};

PreparedScene::PreparedScene() = default;
PreparedScene::~PreparedScene() = default;
PreparedScene::PreparedScene(PreparedScene&&) noexcept = default;
PreparedScene& PreparedScene::operator=(PreparedScene&&) noexcept = default;

PreparedScene prepare_scene(const std::filesystem::path& file, int build_index,
                            const SceneChoices& choices) {
  PreparedScene prepared;
  prepared.plan_ = std::make_unique<PreparedScene::Plan>(read_scene_document(file, choices),
                                                         build_index, choices);
  plan_objects(prepared.plan_->planner, prepared.plan_->doc);
  return prepared;
}

std::unique_ptr<Scene> build_scene(const PreparedScene& prepared) {
  const PreparedScene::Plan& plan = *prepared.plan_;
  return build_planned(plan.name, plan.build_index, plan.planner);
}

SceneDocument read_scene_document(const std::filesystem::path& file, const SceneChoices& choices) {
  SceneDocument doc;
  doc.file = file;
  doc.root = read_json_file(file);
  if (!doc.root.is_object() || !doc.root.contains("objects") || !doc.root["objects"].is_array())
    throw SceneLoadError(file.string() + ": expected {\"objects\": [...]} at the top");
  for (const json& entry : doc.root["objects"])
    collect_prefabs_of(entry, doc.prefabs, file, choices);
  return doc;
}

std::unique_ptr<Scene> build_scene(const SceneDocument& doc, int build_index) {
  const std::string name = scene_name(doc);
  Planner planner(doc.prefabs);
  plan_objects(planner, doc);
  return build_planned(name, build_index, planner);
}

std::unique_ptr<Scene> load_scene_file(const std::filesystem::path& file, int build_index) {
  return build_scene(read_scene_document(file), build_index);
}

GameObject& instantiate_prefab(Scene& scene, const std::filesystem::path& file,
                               GameObject* parent) {
  const std::filesystem::path path = resolve_content_path(file.string());
  std::map<std::string, json> prefabs;
  json root = read_json_file(path);
  collect_prefabs_of(root, prefabs, path, {});
  Planner planner(prefabs);
  planner.create(root, -1, {{"", true}}, path.string(), "", Planner::Place::prefab_root);
  const bool was_building = scene.building();
  scene.set_building(true);
  Build build(scene, planner);
  try {
    build.make(parent);
    build.resolve();
  } catch (...) {
    // Nothing of a broken prefab stays behind in the running scene.
    scene.discard(build.made());
    scene.set_building(was_building);
    throw;
  }
  scene.set_building(was_building);
  GameObject& made = *build.made().front();
  made.hierarchy_changed();
  return made;
}

}  // namespace engine
