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

// The events a trigger sends to the objects on both sides of a contact.
enum class TriggerPhase : unsigned char { enter, stay, exit };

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
  // False once the hook for the phase has shown it is left empty by this type.
  bool hears_trigger(TriggerPhase phase) const { return !(skipped_triggers_ & trigger_bit(phase)); }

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
  // Trigger hooks left as they are mark themselves, and the trigger events pass this component by.
  virtual void on_trigger_enter(Collider& /*other*/) { skip_trigger(TriggerPhase::enter); }
  virtual void on_trigger_stay(Collider& /*other*/) { skip_trigger(TriggerPhase::stay); }
  virtual void on_trigger_exit(Collider& /*other*/) { skip_trigger(TriggerPhase::exit); }
  virtual void on_disable() {}
  virtual void on_destroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class RoutineRunner;
  friend class PhaseList;

  void skip_phase(FramePhase phase) { skipped_phases_ |= phase_bit(phase); }
  static constexpr unsigned char trigger_bit(TriggerPhase phase) {
    return static_cast<unsigned char>(1u << static_cast<unsigned>(phase));
  }
  void skip_trigger(TriggerPhase phase) { skipped_triggers_ |= trigger_bit(phase); }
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
  unsigned char skipped_phases_ = 0;    // passes whose hook this type leaves empty
  unsigned char listed_phases_ = 0;     // passes whose list holds this component
  unsigned char skipped_triggers_ = 0;  // trigger hooks this type leaves empty
  unsigned long long order_ = 0;        // creation order, for stable iteration
  std::vector<RunningRoutine> routines_;
};

}  // namespace engine
