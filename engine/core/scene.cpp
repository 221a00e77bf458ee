#include "engine/core/scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/log.h"

namespace engine {

Scene::Scene(std::string name, int build_index)
    : name_(std::move(name)), build_index_(build_index) {}

Scene::~Scene() {
  destroy_all();
}

GameObject& Scene::create_object(std::string name, GameObject* parent) {
  auto object = std::make_shared<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  objects_.push_back(std::move(object));
  roots_dirty_ = true;
  if (parent)
    ref.transform().set_parent(&parent->transform(), false);
  else if (!building_)
    ref.propagate_activation(true);
  return ref;
}

std::vector<GameObject*> Scene::roots() const {
  if (roots_dirty_) {
    roots_.clear();
    for (const auto& o : objects_)
      if (!o->transform().parent() && !o->destroyed()) roots_.push_back(o.get());
    roots_dirty_ = false;
  }
  return roots_;
}

namespace {

bool has_path(const GameObject& object, std::string_view path) {
  // "a/b/c": c's name, then its parents' names, up to a root.
  const Transform* t = &object.transform();
  while (true) {
    size_t slash = path.rfind('/');
    std::string_view tail = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!t || t->game_object().name != tail) return false;
    t = t->parent();
    if (slash == std::string_view::npos) return t == nullptr;
    path = path.substr(0, slash);
  }
}

}  // namespace

GameObject* Scene::find(std::string_view name_or_path) const {
  for (const auto& o : objects_)
    if (o->active_in_hierarchy() &&
        (o->name == name_or_path ||
         (name_or_path.find('/') != std::string_view::npos && has_path(*o, name_or_path))))
      return o.get();
  return nullptr;
}

GameObject* Scene::find_any(std::string_view name_or_path) const {
  for (const auto& o : objects_)
    if (!o->destroyed() &&
        (o->name == name_or_path ||
         (name_or_path.find('/') != std::string_view::npos && has_path(*o, name_or_path))))
      return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::find_all_named(std::string_view name) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->destroyed() && o->name == name) out.push_back(o.get());
  return out;
}

GameObject* Scene::find_with_tag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->tag == tag && o->active_in_hierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::find_all_with_tag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->tag == tag && o->active_in_hierarchy()) out.push_back(o.get());
  return out;
}

void Scene::finish_building() {
  if (!building_) return;
  building_ = false;
  for (GameObject* root : roots())
    if (root->active_self() && !root->destroyed()) root->propagate_activation(true);
}

void Scene::track(std::shared_ptr<Component> component) {
  components_.push_back(std::move(component));
  awake_dirty_ = true;
}

void Scene::refresh_awake() {
  if (!awake_dirty_) return;
  awake_dirty_ = false;
  awake_.clear();
  unstarted_.clear();
  for (size_t i = 0; i < components_.size(); ++i) {
    if (!components_[i]->enabled_called_) continue;
    awake_.push_back(i);
    if (!components_[i]->started_) unstarted_.push_back(i);
  }
}

void Scene::run_starts() {
  const auto start = [this](size_t i) {
    Component& c = *components_[i];
    if (c.started_ || !c.enabled_called_ || !c.alive()) return;
    c.started_ = true;
    c.start();
  };
  refresh_awake();
  const std::vector<size_t> pending = unstarted_;
  for (size_t i : pending) {
    start(i);
    if (!awake_dirty_) continue;
    // Enabled or added during the pass: those after this one start now too.
    for (size_t j = i + 1; j < components_.size(); ++j) start(j);
    return;
  }
}

void Scene::for_each_active(const std::function<void(Component&)>& fn) {
  const size_t count = components_.size();
  const auto visit = [&](size_t i) {
    Component& c = *components_[i];
    if (c.started_ && c.enabled_called_ && c.alive()) fn(c);
  };
  refresh_awake();
  const std::vector<size_t> awake = awake_;
  for (size_t i : awake) {
    visit(i);
    if (!awake_dirty_) continue;
    for (size_t j = i + 1; j < count; ++j) visit(j);
    return;
  }
}

void Scene::run_fixed_update() {
  for_each_active([](Component& c) { c.fixed_update(); });
}
void Scene::run_update() {
  for_each_active([](Component& c) { c.update(); });
}
void Scene::run_late_update() {
  for_each_active([](Component& c) { c.late_update(); });
}

void Scene::queue_destroy(GameObject& object) {
  if (object.destroy_queued_) return;
  object.destroy_queued_ = true;
  destroy_queue_.push_back(object.weak_from_this());
}

void Scene::queue_destroy(Component& component) {
  if (component.destroy_queued_) return;
  component.destroy_queued_ = true;
  remove_queue_.push_back(component.weak_from_this());
}

void Scene::remove_component_now(Component& c) {
  GameObject* owner = c.owner_;
  if (!owner) return;
  if (c.enabled_called_) {
    c.enabled_called_ = false;
    c.on_disable();
  }
  if (c.awoken_) c.on_destroy();
  c.stop_all_routines();
  c.owner_ = nullptr;
  std::erase_if(owner->components_, [&](const auto& p) { return p.get() == &c; });
}

void Scene::destroy_now(GameObject& object) {
  if (object.destroyed_) return;
  if (object.was_active_) object.propagate_activation(false);
  std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) destroy_now(child->game_object());
  for (auto& c : object.components_) {
    if (c->awoken_) c->on_destroy();
    c->stop_all_routines();
  }
  // Marked first, so that leaving its parent cannot activate it again.
  object.destroyed_ = true;
  roots_dirty_ = true;
  object.transform().set_parent(nullptr, false);
  for (auto& c : object.components_) c->owner_ = nullptr;
}

void Scene::discard(const std::vector<GameObject*>& objects) {
  for (GameObject* object : objects) destroy_now(*object);
  std::erase_if(components_, [](const auto& c) { return c->owner_ == nullptr; });
  awake_dirty_ = true;
  std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
}

bool Scene::flush_destroyed() {
  if (destroy_queue_.empty() && remove_queue_.empty()) return false;
  // Destroying can queue more (on_destroy of a child); drain until quiet.
  while (!destroy_queue_.empty() || !remove_queue_.empty()) {
    auto objects = std::move(destroy_queue_);
    auto components = std::move(remove_queue_);
    destroy_queue_.clear();
    remove_queue_.clear();
    for (auto& w : components)
      if (auto c = w.lock()) remove_component_now(*c);
    for (auto& w : objects)
      if (auto o = w.lock()) destroy_now(*o);
  }
  std::erase_if(components_, [](const auto& c) { return c->owner_ == nullptr; });
  awake_dirty_ = true;
  std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
  return true;
}

void Scene::destroy_all() {
  for (GameObject* root : roots()) destroy_now(*root);
  for (auto& o : objects_) destroy_now(*o);
  destroy_queue_.clear();
  remove_queue_.clear();
  components_.clear();
  awake_dirty_ = true;
  objects_.clear();
}

}  // namespace engine
