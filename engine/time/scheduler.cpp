/*
 * Holds delayed calls and the components that have routines, and runs those that are due. Both
 * lists keep weak pointers, so waiting here does not keep a component alive, and entries for
 * destroyed ones are dropped along the way. A delayed call is queued by schedule(), picked out by
 * run_due() once its deadline is reached, and then made by method name.
 */
#include "engine/time/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"

namespace engine {

void Scheduler::schedule(Component& target, std::string_view method, double due_time, double wait) {
  calls_.push_back({target.weak_from_this(), std::string(method), due_time, wait, next_seq_++});
}

void Scheduler::cancel(const Component& target, std::string_view method) {
  // Entries whose target has expired are swept out too, whoever is cancelling. An empty method
  // name matches all of the target's calls.
  std::erase_if(calls_, [&](const Call& c) {
    auto t = c.target.lock();
    return !t || (t.get() == &target && (method.empty() || c.method == method));
  });
}

int Scheduler::pending(const Component& target, std::string_view method) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
    auto t = c.target.lock();
    return t && t.get() == &target && component_alive(*t) && (method.empty() || c.method == method);
  }));
}

void Scheduler::run_due(double now) {
  // Due calls leave calls_ before the first one runs, so a called method can schedule more without
  // disturbing this pass; what it adds waits for the next run_due().
  std::vector<Call> due;
  std::erase_if(calls_, [&](Call& c) {
    auto t = c.target.lock();
    if (!t || !component_alive(*t)) return true;  // its object is gone: dropped
    if (!deadline_reached(now, c.due, c.wait)) return false;
    due.push_back(std::move(c));
    return true;
  });
  std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
    // Equal due times fall back to the sequence number, since std::sort does not keep the order of
    // ties by itself.
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (const Call& c : due) {
    // Checked again because an earlier call in this batch may have destroyed the target.
    auto t = c.target.lock();
    if (!t || !component_alive(*t)) continue;
    std::string error = call_method(*t, c.method);
    if (!error.empty()) warn("delayed call " + c.method + ": " + error);
  }
}

void RoutineRunner::track(Component& owner) {
  // An owner already listed keeps its place, so starting a second routine neither reorders it nor
  // resumes it twice per pass.
  for (const auto& w : owners_)
    if (w.lock().get() == &owner) return;
  owners_.push_back(owner.weak_from_this());
}

void RoutineRunner::run_due() {
  std::erase_if(owners_, [](const std::weak_ptr<Component>& w) { return w.expired(); });
  // Indexed, with the size read each time round, because a resumed routine may track a new owner
  // and reallocate the vector. Such an owner is reached in this same pass.
  for (size_t i = 0; i < owners_.size(); ++i) {
    if (auto owner = owners_[i].lock()) owner->resume_routines();
  }
}

}  // namespace engine
