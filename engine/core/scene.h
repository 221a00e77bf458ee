#pragma once
// The objects of one loaded scene and the per-frame passes over their components.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

class Scene {
 public:
  Scene(std::string name, int build_index);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  int build_index() const { return build_index_; }

  // New objects start active; while the scene is being built nothing is awoken.
  GameObject& create_object(std::string name, GameObject* parent = nullptr);
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> roots() const;

  // Active objects only, in scene order. A name with slashes is a path from a root.
  GameObject* find(std::string_view name_or_path) const;
  GameObject* find_with_tag(std::string_view tag) const;
  std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
  // Any object, active or not (tools, QA scripts, the loader).
  GameObject* find_any(std::string_view name_or_path) const;
  std::vector<GameObject*> find_all_named(std::string_view name) const;
  template <class T>
  std::vector<T*> find_components(bool include_inactive = false) const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()))
        if (component_alive(*c) && (include_inactive || c->is_active_and_enabled()))
          out.push_back(t);
    return out;
  }

  bool building() const { return building_; }
  // While building, nothing is created or activated; ending a build of a part
  // (a prefab added at run time) activates that part.
  void set_building(bool building) { building_ = building; }
  // Ends the build: activates the active roots in order (created, then activated, per component).
  void finish_building();

  // Frame passes, in creation order of the components.
  void run_starts();
  void run_fixed_update();
  void run_update();
  void run_late_update();
  void for_each_active(const std::function<void(Component&)>& fn);
  // Applies queued destruction; returns true when anything was removed.
  bool flush_destroyed();
  // Destroys every object at once (scene unload).
  void destroy_all();

  void queue_destroy(GameObject& object);
  void queue_destroy(Component& component);
  // Removes at once objects that were never activated (what a failed prefab
  // instance had made); none of their hooks run.
  void discard(const std::vector<GameObject*>& objects);
  void track(std::shared_ptr<Component> component);
  // A component was enabled: the frame passes look at every component again.
  void note_enabled() { awake_dirty_ = true; }
  // An object changed its parent: the roots are found again.
  void note_hierarchy_changed() { roots_dirty_ = true; }

 private:
  void destroy_now(GameObject& object);
  void refresh_awake();
  void remove_component_now(Component& component);

  std::string name_;
  int build_index_;
  bool building_ = true;
  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<std::shared_ptr<Component>> components_;  // creation order
  // Positions in components_ of the enabled components (and of those among them
  // not started yet), so a frame pass skips the many that never run, such as
  // the renderers of a mode's inactive levels. Rebuilt after any enable, add or
  // removal; a pass that sees one mid-way goes on over components_ itself.
  std::vector<size_t> awake_;
  std::vector<size_t> unstarted_;
  bool awake_dirty_ = true;
  mutable std::vector<GameObject*> roots_;  // roots() in creation order, kept between changes
  mutable bool roots_dirty_ = true;
  std::vector<std::weak_ptr<GameObject>> destroy_queue_;
  std::vector<std::weak_ptr<Component>> remove_queue_;
};

}  // namespace engine
