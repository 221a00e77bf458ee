#pragma once
// The objects of one loaded scene and the per-frame passes over their components.
#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/phase_list.h"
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
  // A parent changed, or an object came or went: the roots are worked out again when asked.
  void hierarchy_changed() { roots_stale_ = true; }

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
    auto is_t = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    for (Component* c : components_of_type(typeid(T), is_t))
      if (component_alive(*c) && (include_inactive || c->is_active_and_enabled()))
        out.push_back(static_cast<T*>(c));  // the list holds only T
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
  // Called by Component as its on_enable is about to run and after its on_disable.
  void component_enabled(Component& component);
  void component_disabled(Component& component);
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

 private:
  void destroy_now(GameObject& object);
  void remove_component_now(Component& component);
  // Before the scene lets go of removed components.
  void forget_removed();
  PhaseList& phase(FramePhase p) { return phases_[static_cast<size_t>(p)]; }

  struct ByOrder {
    using is_transparent = void;
    bool operator()(const Component* a, const Component* b) const;
    bool operator()(unsigned long long order, const Component* c) const;
    bool operator()(const Component* c, unsigned long long order) const;
  };

  std::string name_;
  int build_index_;
  bool building_ = true;
  std::vector<std::shared_ptr<GameObject>> objects_;
  // The roots as last worked out; the UI asks for them every frame and the city has thousands
  // of objects.
  mutable std::vector<GameObject*> roots_;
  mutable bool roots_stale_ = true;
  std::vector<std::shared_ptr<Component>> components_;  // creation order
  // The components of each type asked for, in creation order, as of a version of components_:
  // asking again costs no walk over every component of the city until one comes or goes.
  // A list kept up to date as components come and go, so one coming costs no walk either.
  struct OfType {
    unsigned long long version = ~0ull;
    bool (*is)(const Component*) = nullptr;
    std::vector<Component*> components;
  };
  const std::vector<Component*>& components_of_type(std::type_index type,
                                                    bool (*is)(const Component*)) const;
  void components_changed() { ++components_version_; }
  void component_added(Component& component);
  void components_removed();  // before the scene lets go of them
  // The components of each class exactly, in creation order, as of a version of components_.
  const std::unordered_map<std::type_index, std::vector<Component*>>& by_class() const;
  mutable std::unordered_map<std::type_index, OfType> of_type_;
  mutable std::unordered_map<std::type_index, std::vector<Component*>> by_class_;
  mutable unsigned long long by_class_version_ = ~0ull;
  unsigned long long components_version_ = 0;
  std::vector<std::weak_ptr<GameObject>> destroy_queue_;
  std::vector<std::weak_ptr<Component>> remove_queue_;
  std::set<Component*, ByOrder> start_queue_;  // enabled, waiting for their first frame
  std::array<PhaseList, kFramePhaseCount> phases_{PhaseList(FramePhase::fixed_update),
                                                  PhaseList(FramePhase::update),
                                                  PhaseList(FramePhase::late_update)};
  unsigned long long last_order_ = 0;  // the newest tracked component
};

}  // namespace engine
