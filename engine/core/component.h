#pragma once
// Base of every behaviour attached to a scene object. The engine calls the
// lifecycle hooks; game code overrides the ones it needs.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Scene;

// The per-frame passes a component can take part in.
enum class FramePhase : unsigned char { fixed_update, update, late_update };
constexpr int kFramePhaseCount = 3;
constexpr unsigned char phase_bit(FramePhase phase) {
  return static_cast<unsigned char>(1u << static_cast<unsigned>(phase));
}

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  // nullptr once the object has been destroyed (a registered instance outlives it).
  GameObject* game_object() const { return owner_; }
  bool alive() const;
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool is_active_and_enabled() const;

  // Registered class name ("Game_Manager"); empty for unregistered types.
  std::string_view type_name() const;

  // Calls a registered method by name after `seconds` of scaled time. Each call
  // schedules its own pending call; they die with the object.
  void invoke(std::string_view method, float seconds);
  void cancel_invoke(std::string_view method = {});
  int pending_invokes(std::string_view method = {}) const;

  // Routines run until their body ends, stop_routine, or the object is deactivated.
  void start_routine(std::string_view name);  // a routine method registered under name
  void start_routine(std::string_view name, Routine routine);
  void stop_routine(std::string_view name);
  void stop_all_routines();
  bool routine_running(std::string_view name) const;

  // Lifecycle, called by the engine. The per-frame hooks left as they are
  // take the component off that frame pass after their first call.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update() { skip_phase(FramePhase::update); }
  virtual void late_update() { skip_phase(FramePhase::late_update); }
  virtual void fixed_update() { skip_phase(FramePhase::fixed_update); }
  virtual void on_trigger_enter(Collider& /*other*/) {}
  virtual void on_trigger_stay(Collider& /*other*/) {}
  virtual void on_trigger_exit(Collider& /*other*/) {}
  virtual void on_disable() {}
  virtual void on_destroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class RoutineRunner;
  friend class PhaseList;

  void skip_phase(FramePhase phase) { skipped_phases_ |= phase_bit(phase); }
  // on_enable is about to run, or on_disable has just run: the scene's passes follow.
  void mark_enabled();
  void mark_disabled();

  // Resumes the routines whose wait is over; the routine runner calls it each frame.
  void resume_routines();

  struct RunningRoutine {
    std::string name;
    Routine routine;  // empty while it is being resumed
    unsigned long long id;
  };

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabled_called_ = false;  // on_enable ran without a matching on_disable
  bool started_ = false;
  bool destroy_queued_ = false;
  bool start_queued_ = false;
  unsigned char skipped_phases_ = 0;  // passes whose hook this type leaves empty
  unsigned char listed_phases_ = 0;   // passes whose list holds this component
  unsigned long long order_ = 0;      // creation order, for stable iteration
  std::vector<RunningRoutine> routines_;
};

}  // namespace engine
