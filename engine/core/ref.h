#pragma once
// Weak references to scene objects and components, as filled from scene data.
// They read as empty once their object is destroyed.
#include <memory>
#include <type_traits>

namespace engine {

class GameObject;
class Component;

bool object_alive(const GameObject& object);
bool component_alive(const Component& component);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }

  T* get() const {
    auto locked = target_.lock();
    if (!locked || !alive(*locked)) return nullptr;
    return static_cast<T*>(locked.get());
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  void reset(T* target = nullptr) {
    if (target)
      target_ = target->shared_from_this();
    else
      target_.reset();
  }

 private:
  // Decided by name alone, so a Ref to a forward-declared component can be a member.
  using Base = std::conditional_t<std::is_same_v<T, GameObject>, GameObject, Component>;
  static bool alive(const Base& b) {
    if constexpr (std::is_same_v<Base, Component>)
      return component_alive(b);
    else
      return object_alive(b);
  }
  std::weak_ptr<Base> target_;
};

}  // namespace engine
