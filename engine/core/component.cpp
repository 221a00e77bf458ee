#include "engine/core/component.h"

#include <algorithm>

#include "engine/app/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"

namespace engine {

Component::~Component() = default;

bool component_alive(const Component& component) { return component.alive(); }

bool Component::alive() const { return owner_ != nullptr && !owner_->destroyed(); }

Transform& Component::transform() const { return owner_->transform(); }

bool Component::is_active_and_enabled() const {
  return owner_ && enabled_ && owner_->active_in_hierarchy();
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || owner_->scene().building() || !owner_->active_in_hierarchy()) return;
  if (enabled && !enabled_called_) {
    enabled_called_ = true;
    on_enable();
  } else if (!enabled && enabled_called_) {
    enabled_called_ = false;
    on_disable();
  }
}

std::string_view Component::type_name() const {
  const TypeInfo* info = TypeRegistry::get().find(std::type_index(typeid(*this)));
  return info ? std::string_view(info->name) : std::string_view();
}

void Component::invoke(std::string_view method, float seconds) {
  Engine& e = Engine::get();
  e.scheduler().schedule(*this, method, e.clock().time + seconds);
}

void Component::cancel_invoke(std::string_view method) {
  Engine::get().scheduler().cancel(*this, method);
}

int Component::pending_invokes(std::string_view method) const {
  return Engine::get().scheduler().pending(*this, method);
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
  // Like the engine's other routines, the body runs at once up to its first wait.
  routine.resume();
  if (routine.done()) return;
  routines_.push_back({std::string(name), std::move(routine)});
  Engine::get().routines().track(*this);
}

void Component::stop_routine(std::string_view name) {
  std::erase_if(routines_, [&](const RunningRoutine& r) { return r.name == name; });
}

void Component::stop_all_routines() { routines_.clear(); }

bool Component::routine_running(std::string_view name) const {
  return std::any_of(routines_.begin(), routines_.end(),
                     [&](const RunningRoutine& r) { return r.name == name && !r.routine.done(); });
}

void RoutineRunner::resume_routines(Component& owner) {
  if (!owner.alive()) return owner.routines_.clear();
  // Resuming may start or stop routines of this component, so walk by index.
  for (size_t i = 0; i < owner.routines_.size(); ++i) {
    if (!owner.routines_[i].routine.ready()) continue;
    Routine current = std::move(owner.routines_[i].routine);
    std::string name = owner.routines_[i].name;
    try {
      current.resume();
    } catch (const std::exception& error) {
      warn("routine " + name + " of " + std::string(owner.type_name()) + ": " + error.what());
    }
    // The body may have stopped this routine by name; only keep it if its slot is still ours.
    if (i < owner.routines_.size() && owner.routines_[i].name == name &&
        !owner.routines_[i].routine.valid())
      owner.routines_[i].routine = std::move(current);
  }
  std::erase_if(owner.routines_, [](const Component::RunningRoutine& r) { return r.routine.done(); });
}

}  // namespace engine
