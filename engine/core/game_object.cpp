/*
 * Runs the awake, on_enable and on_disable hooks of an object's components as the object becomes
 * active or inactive in its hierarchy. set_active and re-parenting lead through hierarchy_changed
 * to propagate_activation, which handles this object's components first and then its active
 * children. was_active_ holds the state last acted on; a hook can change it midway, so the
 * activation steps check again afterwards. While the scene is building, these paths run no hooks.
 */
#include "engine/core/game_object.h"

#include "engine/core/scene.h"
#include "engine/reflect/registry.h"

namespace engine {
namespace {
unsigned long long next_object_id = 1;
unsigned long long next_component_order = 1;
unsigned long long next_subtree_version = 1;
}  // namespace

bool object_alive(const GameObject& object) {
  return !object.destroyed();
}

GameObject::GameObject(Scene& scene, std::string object_name)
    : name(std::move(object_name)), scene_(scene), transform_(*this), id_(next_object_id++) {}

GameObject::~GameObject() {
  // A component held elsewhere can outlive the object; the null owner makes its alive() return
  // false.
  for (auto& c : components_) c->owner_ = nullptr;
}

bool GameObject::active_in_hierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    const GameObject& o = t->game_object();
    if (!o.active_self_ || o.destroyed_) return false;
  }
  return true;
}

void GameObject::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  subtree_changed();
  hierarchy_changed();
}

void GameObject::subtree_changed() {
  // One fresh number marks the object and its ancestors, so no version repeats.
  const unsigned long long version = next_subtree_version++;
  for (Transform* t = &transform_; t; t = t->parent()) t->game_object().subtree_version_ = version;
}

void GameObject::hierarchy_changed() {
  if (scene_.building() || destroyed_) return;
  bool now_active = active_in_hierarchy();
  if (now_active != was_active_) propagate_activation(now_active);
}

void GameObject::propagate_activation(bool becoming_active) {
  if (becoming_active == was_active_) return;
  // Set before the hooks run, so a set_active call inside one compares against the new state and
  // can reverse it.
  was_active_ = becoming_active;
  if (becoming_active)
    activate_components();
  else
    deactivate_components();
  // A child keeps its own flag: only children that are active themselves follow.
  std::vector<Transform*> children = transform_.children();
  for (Transform* child : children) {
    GameObject& c = child->game_object();
    if (c.active_self_ && !c.destroyed_) {
      if (becoming_active && !active_in_hierarchy()) break;  // a callback switched us off again
      c.propagate_activation(becoming_active);
    }
  }
}

void GameObject::activate_components() {
  // Hooks may attach components and so reallocate the vector, hence the index and the held
  // shared_ptr.
  for (size_t i = 0; i < components_.size(); ++i) {
    std::shared_ptr<Component> c = components_[i];
    if (!c->awoken_) {
      c->awoken_ = true;
      c->awake();
    }
    // awake may have switched the object off; on_enable would then have no matching on_disable.
    if (!was_active_) return;
    if (c->enabled_ && !c->enabled_called_) {
      c->mark_enabled();
      c->on_enable();
    }
  }
}

void GameObject::deactivate_components() {
  for (size_t i = 0; i < components_.size(); ++i) {
    std::shared_ptr<Component> c = components_[i];
    if (c->enabled_called_) {
      c->mark_disabled();
      c->on_disable();
    }
    // Disabled components can have running routines too, so this stands outside the check.
    c->stop_all_routines();
  }
}

Component& GameObject::attach(std::shared_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  c.order_ = next_component_order++;
  components_.push_back(component);
  subtree_changed();
  scene_.track(component);
  if (!scene_.building() && was_active_) {
    c.awoken_ = true;
    c.awake();
    // awake may have deactivated the object, or toggled the component and so run on_enable
    // already.
    if (c.enabled_ && was_active_ && !c.enabled_called_) {
      c.mark_enabled();
      c.on_enable();
    }
  }
  return c;
}

Component* GameObject::get_component(std::string_view type_name) const {
  for (const auto& c : components_)
    if (c->type_name() == type_name) return c.get();
  return nullptr;
}

void destroy(GameObject* object) {
  if (object && !object->destroyed()) object->scene().queue_destroy(*object);
}

void destroy(Component* component) {
  if (component && component->alive()) component->game_object()->scene().queue_destroy(*component);
}

}  // namespace engine
