#pragma once
// Scene files: JSON object trees with components, prefab instances with
// overrides, and references by object id resolved after every object exists.
//
// {"name": "Gameplay", "objects": [
//   {"id": "gm", "name": "GameManager", "tag": "Untagged", "active": true,
//    "position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1],
//    "components": [{"type": "Game_Manager", "enabled": true, "coins": "coin_label"}],
//    "children": [ ... ]},
//   {"id": "bus_a", "prefab": "prefabs/bus.json", "parent": "buses", "position": [0,0,5],
//    "overrides": {"": {"name": "bus1"}, "body": {"active": false, "components": {"Renderer":
//    {"color": [1,0,0,1]}}}}}
// ]}
//
// Ids inside a prefab are local: "<instance id>/<local id>" from outside, the
// bare local id from inside, so two instances never mix. An object without an
// id gets its name path ("Street/Lamp"; inside a prefab, from below its root,
// as override keys are written). Ids written in the file must be unique; a name
// path shared by several objects is only an error when something refers to it.
// Problems inside a prefab also name the instance that brought it in.
//
// An object marked {"choice": "level", "children": [...]} holds alternatives: a load that
// chooses {"level": 2} makes only its third child, and reads no prefab of the others. Each of
// the others is an empty, inactive object named and placed as its entry says; references to
// it or to what it would hold read null. A load that chooses nothing makes them all.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/scene.h"

namespace engine {

// A problem in a scene or prefab file, already naming the file, object and field.
class SceneLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Which child each choice of a scene keeps, by the choice's name.
using SceneChoices = std::map<std::string, int, std::less<>>;

// A parsed scene file with its prefabs, ready to be built on the main thread.
struct SceneDocument {
  std::filesystem::path file;
  nlohmann::json root;
  std::map<std::string, nlohmann::json> prefabs;  // by the path given in the scene
};

// Reads and parses a scene file and every prefab it uses (safe off the main thread).
SceneDocument read_scene_document(const std::filesystem::path& file,
                                  const SceneChoices& choices = {});

// A scene file read and worked out to the last object, component and field,
// with every problem of its structure found: all that is left is making the objects.
class PreparedScene {
 public:
  PreparedScene();
  ~PreparedScene();
  PreparedScene(PreparedScene&&) noexcept;
  PreparedScene& operator=(PreparedScene&&) noexcept;

 private:
  struct Plan;
  friend PreparedScene prepare_scene(const std::filesystem::path& file, int build_index,
                                     const SceneChoices& choices);
  friend std::unique_ptr<Scene> build_scene(const PreparedScene& prepared);
  std::unique_ptr<Plan> plan_;
};

// Reads and prepares a scene (safe off the main thread). Throws SceneLoadError.
PreparedScene prepare_scene(const std::filesystem::path& file, int build_index,
                            const SceneChoices& choices = {});
// Makes the prepared scene's objects and fills their fields; nothing is activated yet.
// Throws SceneLoadError for a problem only the made objects show (a missing reference).
std::unique_ptr<Scene> build_scene(const PreparedScene& prepared);
// Builds a complete scene from a document; nothing is activated yet. Throws SceneLoadError.
std::unique_ptr<Scene> build_scene(const SceneDocument& doc, int build_index);
// Reads and builds in one go.
std::unique_ptr<Scene> load_scene_file(const std::filesystem::path& file, int build_index);

// Adds a prefab's objects to a running scene under parent (or as a root) and
// activates them. Returns the prefab's root. Throws SceneLoadError.
GameObject& instantiate_prefab(Scene& scene, const std::filesystem::path& file,
                               GameObject* parent = nullptr);

}  // namespace engine
