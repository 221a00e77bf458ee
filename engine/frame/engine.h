#pragma once
// The running game: the clock, the active scene, delayed calls, routines and
// the systems (physics, tweens, UI, rendering) stepped in a fixed frame order.
#include <functional>
#include <future>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/time/time_context.h"

namespace engine {

// Where each system runs among the others in every pass of the frame: the
// scene manager announces and loads scenes before input is read, input comes
// before the UI that reads pointers, and the renderer draws last.
enum class SystemSlot { scenes, input, ui, physics, audio, tweens, renderer };

// A subsystem stepped by the frame; each kind names its slot in `kSlot`. Each hook runs at its
// place in the frame: input; fixed steps (fixed_update callbacks, then fixed_step); updates;
// delayed calls; routines; late updates; after_late_update (tweens); render; end_frame.
class System {
 public:
  virtual ~System() = default;
  virtual void begin_frame() {}
  virtual void fixed_step(float /*dt*/) {}
  virtual void after_update() {}
  virtual void after_late_update() {}
  virtual void render() {}
  virtual void end_frame() {}
  // Before the objects of the outgoing scene are destroyed, and after.
  virtual void scene_unloading() {}
  virtual void scene_unloaded() {}
  // A scene built ahead of its switch, while another one runs: time to get ready for it.
  virtual void prepare_for(Scene& /*scene*/) {}
};

// Registers a system that every engine makes when it starts, in slot order
// (called from a static initialiser beside the system).
using SystemMaker = std::unique_ptr<System> (*)();
bool register_system(SystemSlot slot, const std::type_info& type, SystemMaker make);
template <class T>
bool register_system() {
  return register_system(T::kSlot, typeid(T),
                         []() -> std::unique_ptr<System> { return std::make_unique<T>(); });
}

// Hands the pages that freed memory sits on back to the system. Safe from any thread; it takes a
// few ms on a big heap, so it is worth it after a whole scene, or a scene's plan, has gone.
void return_freed_pages();

class Engine {
 public:
  static Engine& get();
  // Throws away the running game and starts an empty one (tests, scene tools).
  static Engine& reset();

  Clock& clock() { return time_.clock; }
  Scene& scene() { return *scene_; }
  Scheduler& scheduler() { return time_.scheduler; }
  RoutineRunner& routines() { return time_.routines; }
  TimeContext& time() { return time_; }

  // A system of type T. The registered ones exist from the start; a back end
  // that needs the platform first (the renderer) joins here, at its slot.
  template <class T>
  T& system() {
    if (T* found = find_system<T>()) return *found;
    auto made = std::make_unique<T>();
    T& ref = *made;
    add_system(T::kSlot, typeid(T), std::move(made));
    return ref;
  }
  template <class T>
  T* find_system() {
    // One binary has one type_info per type: the address finds it without comparing names.
    for (const auto& [type, system] : systems_by_type_)
      if (type == &typeid(T)) return static_cast<T*>(system);
    for (const auto& [type, system] : systems_by_type_)
      if (*type == typeid(T)) return static_cast<T*>(system);
    return nullptr;
  }

  // Runs one frame that took real_dt seconds of real time.
  void frame(double real_dt);
  void frames(int count, double real_dt = 1.0 / 60.0);
  bool in_frame() const { return in_frame_; }

  // Makes `scene` the active one: at the end of the frame, or at once outside a frame.
  void replace_scene(std::unique_ptr<Scene> scene);
  bool scene_switch_pending() const { return static_cast<bool>(next_scene_); }
  // Lets every system get ready for a scene built ahead of its switch.
  void prepare_for(Scene& scene);

  void request_quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  Engine();
  ~Engine();

 private:
  void add_system(SystemSlot slot, const std::type_info& type, std::unique_ptr<System> system);
  void run_fixed_steps();
  void each_system(const std::function<void(System&)>& fn);
  void switch_scene_now();

  // Hands the old scene's pages back on a worker, so the new scene's first frame does not wait.
  void return_freed_pages_in_background();

  TimeContext time_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> next_scene_;
  struct Slotted {
    SystemSlot slot;
    std::unique_ptr<System> system;
  };
  std::vector<Slotted> systems_;  // in slot order
  // Game code asks for systems many times a frame; there are few, and a walk beats hashing names.
  std::vector<std::pair<const std::type_info*, System*>> systems_by_type_;
  double fixed_accumulator_ = 0.0;
  bool in_frame_ = false;
  bool quit_requested_ = false;
  std::future<void> returning_pages_;  // waited for as the engine goes
};

}  // namespace engine
