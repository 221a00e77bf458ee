#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/reflect/registry.h"
#include "engine/time/time_context.h"

namespace engine {

Component::~Component() = default;

bool component_alive(const Component& component) {
  return component.alive();
}

bool Component::alive() const {
  return owner_ != nullptr && !owner_->destroyed();
}

Transform& Component::transform() const {
  return owner_->transform();
}

bool Component::is_active_and_enabled() const {
  return owner_ && enabled_ && owner_->active_in_hierarchy();
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Not created yet: the object's activation will create and activate it in order.
  if (!owner_ || !awoken_ || owner_->scene().building() || !owner_->active_in_hierarchy()) return;
  if (enabled && !enabled_called_) {
    mark_enabled();
    on_enable();
  } else if (!enabled && enabled_called_) {
    mark_disabled();
    on_disable();
  }
}

void Component::mark_enabled() {
  enabled_called_ = true;
  owner_->scene().component_enabled(*this);
}

void Component::mark_disabled() {
  enabled_called_ = false;
  owner_->scene().component_disabled(*this);
}

std::string_view Component::type_name() const {
  const TypeInfo* info = TypeRegistry::get().find(std::type_index(typeid(*this)));
  return info ? std::string_view(info->name) : std::string_view();
}

void Component::invoke(std::string_view method, float seconds) {
  TimeContext& t = time_context();
  t.scheduler.schedule(*this, method, t.clock.time + seconds, seconds);
}

void Component::cancel_invoke(std::string_view method) {
  time_context().scheduler.cancel(*this, method);
}

int Component::pending_invokes(std::string_view method) const {
  return time_context().scheduler.pending(*this, method);
}

void Component::start_routine(std::string_view name) {
  const TypeInfo* info = TypeRegistry::get().find(std::type_index(typeid(*this)));
  const RoutineInfo* r = info ? info->routine(name) : nullptr;
  if (!r) {
    warn("start_routine: " + std::string(type_name()) + " has no routine " + std::string(name));
    return;
  }
  start_routine(name, r->make(*this));
}

void Component::start_routine(std::string_view name, Routine routine) {
  // Deactivation stops routines, so an inactive object cannot start one.
  if (!owner_ || !owner_->active_in_hierarchy()) {
    warn("start_routine: " + std::string(name) + " of " + std::string(type_name()) +
         " on an inactive object");
    return;
  }
  // Like the engine's other routines, the body runs at once up to its first wait.
  routine.resume();
  if (routine.done()) return;
  static unsigned long long next_id = 1;
  routines_.push_back({std::string(name), std::move(routine), next_id++});
  time_context().routines.track(*this);
}

void Component::stop_routine(std::string_view name) {
  std::erase_if(routines_, [&](const RunningRoutine& r) { return r.name == name; });
}

void Component::stop_all_routines() {
  routines_.clear();
}

bool Component::routine_running(std::string_view name) const {
  // An empty entry is the routine being resumed right now.
  return std::any_of(routines_.begin(), routines_.end(), [&](const RunningRoutine& r) {
    return r.name == name && (!r.routine.valid() || !r.routine.done());
  });
}

void Component::resume_routines() {
  if (!alive()) return routines_.clear();
  auto find = [this](unsigned long long id) -> RunningRoutine* {
    for (auto& r : routines_)
      if (r.id == id) return &r;
    return nullptr;
  };
  // A body may start or stop routines of this component, so each one is looked
  // up again by id; routines started during this pass wait for the next one.
  std::vector<unsigned long long> ids;
  for (const auto& r : routines_) ids.push_back(r.id);
  for (unsigned long long id : ids) {
    RunningRoutine* entry = find(id);
    if (!entry || !entry->routine.ready()) continue;
    Routine current = std::move(entry->routine);
    const std::string name = entry->name;
    try {
      current.resume();
    } catch (const std::exception& error) {
      warn("routine " + name + " of " + std::string(type_name()) + ": " + error.what());
    }
    // Still listed means the body did not stop itself.
    if ((entry = find(id))) entry->routine = std::move(current);
  }
  std::erase_if(routines_, [](const RunningRoutine& r) { return r.routine.done(); });
}

}  // namespace engine
