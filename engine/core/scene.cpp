/*
 * Owns a scene's objects and components and carries them from creation through activation, start
 * and frame passes to destruction. objects_ and components_ hold them by shared pointer, while the
 * roots, type lists, start queue and phase lists refer to them by raw pointer. Removal therefore
 * goes in stages: hooks run and owner_ or destroyed_ is marked, the start queue, phase lists and
 * type lists are swept by those marks, and only then do the owning vectors let go. A version
 * number and a stale flag tell the cached lists when to rebuild.
 */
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
  // Taken before the move empties the pointer; it stays good when objects_ reallocates, since the
  // object itself does not move.
  GameObject& ref = *object;
  objects_.push_back(std::move(object));
  hierarchy_changed();
  // set_parent ends by telling the object its hierarchy changed, so only a root is activated here;
  // a root made during a build waits for finish_building.
  if (parent)
    ref.transform().set_parent(&parent->transform(), false);
  else if (!building_)
    ref.propagate_activation(true);
  return ref;
}

std::vector<GameObject*> Scene::roots() const {
  if (roots_stale_) {
    roots_.clear();
    for (const auto& o : objects_)
      if (!o->transform().parent() && !o->destroyed()) roots_.push_back(o.get());
    roots_stale_ = false;
  }
  // A copy, so destroy_all and finish_building can run hooks that change the hierarchy while they
  // walk it.
  return roots_;
}

namespace {

bool has_path(const GameObject& object, std::string_view path) {
  // "a/b/c": c's name, then its parents' names, up to a root.
  const Transform* t = &object.transform();
  // Each turn matches one name and climbs one parent. For "b/c" on c under b under a, both names
  // match, but b's parent is a rather than null, so the answer is false.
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
  // Cleared before activating, so that a root created by an activation hook is activated in
  // create_object; the copied root list does not hold it.
  building_ = false;
  for (GameObject* root : roots())
    if (root->active_self() && !root->destroyed()) root->propagate_activation(true);
}

void Scene::track(std::shared_ptr<Component> component) {
  last_order_ = component->order_;
  Component& added = *component;
  components_.push_back(std::move(component));
  component_added(added);
}

void Scene::component_added(Component& component) {
  // Extends only lists that were current until now. As the version goes from 7 to 8, a list at 7
  // is tested and stamped 8, while one at 5 has missed a change and waits for components_of_type
  // to rebuild it.
  const unsigned long long before = components_version_++;
  for (auto& [type, entry] : of_type_) {
    if (entry.version != before) continue;
    if (entry.is(&component)) entry.components.push_back(&component);
    entry.version = components_version_;
  }
}

// Needs owner_ already cleared and the components still alive, because the filter reads owner_
// through the raw pointers.
void Scene::components_removed() {
  const unsigned long long before = components_version_++;
  for (auto& [type, entry] : of_type_) {
    if (entry.version != before) continue;
    std::erase_if(entry.components, [](const Component* c) { return c->owner_ == nullptr; });
    entry.version = components_version_;
  }
}

// Returns the cached list itself, so a caller must not add components while walking it:
// component_added may grow the same vector.
const std::vector<Component*>& Scene::components_of_type(std::type_index type,
                                                         bool (*is)(const Component*)) const {
  OfType& entry = of_type_[type];
  if (entry.version == components_version_) return entry.components;
  // Kept so that component_added can test a newcomer without knowing T.
  entry.is = is;
  entry.components.clear();
  // Whether a component is a T depends on its class alone: one question per class.
  int classes = 0;
  for (const auto& [exact, members] : by_class()) {
    if (!is(members.front())) continue;
    entry.components.insert(entry.components.end(), members.begin(), members.end());
    ++classes;
  }
  // Each class's members are already in creation order, so only joined groups need sorting: orders
  // 1, 4 from one class and 2 from another become 1, 2, 4.
  if (classes > 1)
    std::sort(entry.components.begin(), entry.components.end(),
              [](const Component* a, const Component* b) { return a->order_ < b->order_; });
  entry.version = components_version_;
  return entry.components;
}

const std::unordered_map<std::type_index, std::vector<Component*>>& Scene::by_class() const {
  if (by_class_version_ == components_version_) return by_class_;
  // Pointers from an older version may refer to freed components; they are dropped here without
  // being read.
  by_class_.clear();
  for (const auto& c : components_) by_class_[typeid(*c)].push_back(c.get());
  by_class_version_ = components_version_;
  return by_class_;
}

// The start queue sorts by this, so order_ must not change while a component is queued. The
// overloads taking a number let run_starts search from a cursor.
bool Scene::ByOrder::operator()(const Component* a, const Component* b) const {
  return a->order_ < b->order_;
}
bool Scene::ByOrder::operator()(unsigned long long order, const Component* c) const {
  return order < c->order_;
}
bool Scene::ByOrder::operator()(const Component* c, unsigned long long order) const {
  return c->order_ < order;
}

void Scene::component_enabled(Component& c) {
  if (!c.started_ && !c.start_queued_) {
    c.start_queued_ = true;
    start_queue_.insert(&c);
  }
  for (PhaseList& list : phases_) list.add(c);
}

void Scene::component_disabled(Component& c) {
  if (c.listed_phases_)
    for (PhaseList& list : phases_) list.mark_stale();
}

void Scene::run_starts() {
  // In creation order; a component enabled by a start() further on is met in this pass.
  unsigned long long cursor = 0;
  while (true) {
    // Searched afresh each turn, since start() may change the queue. If 5 enables 7, 7 starts in
    // this pass; if it enables 3, 3 stays queued for the next call.
    auto it = start_queue_.upper_bound(cursor);
    if (it == start_queue_.end()) return;
    Component& c = **it;
    start_queue_.erase(it);
    // Cleared even if the component is skipped below, so one disabled before its start can be
    // queued again when enabled.
    c.start_queued_ = false;
    cursor = c.order_;
    if (c.started_ || !c.enabled_called_ || !c.alive()) continue;
    c.started_ = true;
    c.start();
  }
}

void Scene::run_fixed_update() {
  phase(FramePhase::fixed_update).run(last_order_, [](Component& c) { c.fixed_update(); });
}
void Scene::run_update() {
  phase(FramePhase::update).run(last_order_, [](Component& c) { c.update(); });
}
void Scene::run_late_update() {
  phase(FramePhase::late_update).run(last_order_, [](Component& c) { c.late_update(); });
}

void Scene::forget_removed() {
  std::erase_if(start_queue_, [](Component* c) {
    if (c->owner_) return false;
    c->start_queued_ = false;
    return true;
  });
  for (PhaseList& list : phases_) list.compact(true);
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
  // No owner means the component was already removed, alone or with its object, so its hooks do
  // not run twice.
  if (!owner) return;
  if (c.enabled_called_) {
    c.mark_disabled();
    c.on_disable();
  }
  if (c.awoken_) c.on_destroy();
  c.stop_all_routines();
  c.owner_ = nullptr;
  std::erase_if(owner->components_, [&](const auto& p) { return p.get() == &c; });
  owner->subtree_changed();
}

void Scene::destroy_now(GameObject& object) {
  if (object.destroyed_) return;
  if (object.was_active_) object.propagate_activation(false);
  // A copy, because each child detaches itself from this list as it is destroyed.
  std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) destroy_now(child->game_object());
  for (auto& c : object.components_) {
    if (c->awoken_) c->on_destroy();
    c->stop_all_routines();
  }
  // Marked first, so that leaving its parent cannot activate it again.
  object.destroyed_ = true;
  object.subtree_changed();
  hierarchy_changed();
  object.transform().set_parent(nullptr, false);
  // Left until last so the hooks above still have their owner; the sweeps then recognise removed
  // components by the null.
  for (auto& c : object.components_) c->owner_ = nullptr;
}

void Scene::discard(const std::vector<GameObject*>& objects) {
  // An object listed along with its parent is harmless: it goes with the parent, and its own turn
  // returns at once on destroyed_.
  for (GameObject* object : objects) destroy_now(*object);
  forget_removed();
  components_removed();
  std::erase_if(components_, [](const auto& c) { return c->owner_ == nullptr; });
  std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
}

bool Scene::flush_destroyed() {
  if (destroy_queue_.empty() && remove_queue_.empty()) return false;
  // Destroying can queue more (on_destroy of a child); drain until quiet.
  while (!destroy_queue_.empty() || !remove_queue_.empty()) {
    // Moved to locals so that hooks can queue more without disturbing these loops; the additions
    // are met on the next turn.
    auto objects = std::move(destroy_queue_);
    auto components = std::move(remove_queue_);
    destroy_queue_.clear();
    remove_queue_.clear();
    for (auto& w : components)
      if (auto c = w.lock()) remove_component_now(*c);
    for (auto& w : objects)
      if (auto o = w.lock()) destroy_now(*o);
  }
  forget_removed();
  components_removed();
  std::erase_if(components_, [](const auto& c) { return c->owner_ == nullptr; });
  std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
  return true;
}

void Scene::destroy_all() {
  for (GameObject* root : roots()) destroy_now(*root);
  // Catches objects the walk from the roots did not reach, such as one created by a hook
  // meanwhile; those already destroyed return at once.
  for (auto& o : objects_) destroy_now(*o);
  destroy_queue_.clear();
  remove_queue_.clear();
  forget_removed();
  components_.clear();
  // Outdates the type lists, whose raw pointers are now stale, so the next request rebuilds them.
  components_changed();
  objects_.clear();
  hierarchy_changed();
}

}  // namespace engine
