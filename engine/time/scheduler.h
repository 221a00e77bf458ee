#pragma once
// Delayed calls by method name, in scaled time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class Scheduler {
 public:
  // `wait` is how long before due_time the call was made (for the deadline tolerance).
  void schedule(Component& target, std::string_view method, double due_time, double wait = 0.0);
  void cancel(const Component& target, std::string_view method);
  int pending(const Component& target, std::string_view method) const;
  // Calls everything due at `now`, earliest first, in scheduling order on ties.
  void run_due(double now);
  void clear() { calls_.clear(); }

 private:
  struct Call {
    std::weak_ptr<Component> target;
    std::string method;
    double due;
    double wait;
    unsigned long long seq;
  };
  std::vector<Call> calls_;
  unsigned long long next_seq_ = 0;
};

// Runs the routines of every component in the order they were first started.
class RoutineRunner {
 public:
  void track(Component& owner);
  void run_due();
  void clear() { owners_.clear(); }

 private:
  std::vector<std::weak_ptr<Component>> owners_;
};

}  // namespace engine
