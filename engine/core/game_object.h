#pragma once
// A scene object: name, tag, own active flag, a transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

// Whether components of one exact class are T, remembered per class as a dynamic_cast first
// answered it. Each thread keeps its own few answers; one that is pushed out is asked again.
template <class T>
bool is_kind_of(const Component& c) {
  struct Answer {
    const std::type_info* type = nullptr;
    bool yes = false;
  };
  constexpr int kAnswerBits = 6;
  thread_local Answer answers[1 << kAnswerBits];
  const std::type_info& type = typeid(c);
  const std::uint64_t spread =
      (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&type)) >> 3) *
      0x9E3779B97F4A7C15u;
  Answer& a = answers[spread >> (64 - kAnswerBits)];
  if (a.type != &type) a = {&type, dynamic_cast<const T*>(&c) != nullptr};
  return a.yes;
}

// The component as a T, or nullptr. A final type is told by its exact type, which costs far
// less than a dynamic_cast that fails (most components asked about are not the one wanted);
// a base class by the answer kept for the component's class.
template <class T>
T* component_cast(Component* c) {
  if constexpr (std::is_base_of_v<T, Component>)
    return c;  // every component is one
  else if constexpr (std::is_final_v<T>)
    return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
  else if constexpr (requires { static_cast<T*>(c); })
    return c && is_kind_of<T>(*c) ? static_cast<T*>(c) : nullptr;
  else
    return dynamic_cast<T*>(c);
}
template <class T>
const T* component_cast(const Component* c) {
  return component_cast<T>(const_cast<Component*>(c));
}

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  std::string tag = "Untagged";

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return scene_; }
  unsigned long long id() const { return id_; }

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const;
  void set_active(bool active);
  bool destroyed() const { return destroyed_; }
  bool destroy_queued() const { return destroy_queued_; }
  // Changes whenever a component, a child, an active flag or a destruction on this object or
  // below it does, and never comes back to an earlier value: what is gathered from the subtree
  // may be kept while it reads the same.
  unsigned long long subtree_version() const { return subtree_version_; }

  // Adds a component; it is created (and activated) at once when the object is active.
  template <class T, class... Args>
  T& add_component(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  Component& attach(std::shared_ptr<Component> component);
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* get_component() const {
    for (const auto& c : components_)
      if (auto* t = component_cast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = component_cast<T>(c.get())) out.push_back(t);
    return out;
  }
  // On this object or its nearest ancestor that has one.
  template <class T>
  T* get_component_in_parent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->game_object().template get_component<T>()) return c;
    return nullptr;
  }
  // On this object and its descendants, depth first.
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) const {
    std::vector<T*> out;
    if (include_inactive || active_in_hierarchy()) collect_in_children<T>(out, include_inactive);
    return out;
  }
  Component* get_component(std::string_view type_name) const;

  // Called by Transform when re-parented: activation may change.
  void hierarchy_changed();

 private:
  friend class Scene;
  friend class Transform;
  // This object and every ancestor take a new subtree version.
  void subtree_changed();
  // Below an object that is shown, a child is shown when it is itself: no walk up per object.
  template <class T>
  void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
    for (const auto& c : components_)
      if (auto* t = component_cast<T>(c.get())) out.push_back(t);
    for (Transform* child : transform_.children()) {
      const GameObject& o = child->game_object();
      if (include_inactive || (o.active_self_ && !o.destroyed_))
        o.collect_in_children<T>(out, include_inactive);
    }
  }
  void propagate_activation(bool becoming_active);
  void activate_components();
  void deactivate_components();

  Scene& scene_;
  Transform transform_;
  unsigned long long id_;
  unsigned long long subtree_version_ = 0;
  bool active_self_ = true;
  bool destroyed_ = false;
  bool destroy_queued_ = false;
  bool was_active_ = false;  // active in hierarchy as the engine last saw it
  std::vector<std::shared_ptr<Component>> components_;
};

// Queues the object (and its children) for destruction at the end of the frame.
void destroy(GameObject* object);
// Queues a component (for example a collider) for removal at the end of the frame.
void destroy(Component* component);

}  // namespace engine
