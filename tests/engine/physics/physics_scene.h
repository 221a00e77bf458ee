#pragma once
// Small scenes for the physics tests: boxes, bodies and a component that
// writes down every trigger event it hears.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"

namespace engine::physics_test {

inline Scene& scene() {
  return Engine::get().scene();
}

// An object with a box collider of `size` at `position`.
inline GameObject& box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1),
                       bool trigger = false, GameObject* parent = nullptr) {
  GameObject& object = scene().create_object(name, parent);
  object.transform().set_position(position);
  auto& collider = object.add_component<BoxCollider>();
  collider.size = size;
  collider.is_trigger = trigger;
  return object;
}

inline RigidBody& add_body(GameObject& object, bool kinematic = false) {
  auto& body = object.add_component<RigidBody>();
  body.set_kinematic(kinematic);
  return body;
}

// "<receiver> <phase> <other collider's object>", one line per event.
class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>& log) : log_(log) {}
  void on_trigger_enter(Collider& other) override { note("enter", other); }
  void on_trigger_stay(Collider& other) override { note("stay", other); }
  void on_trigger_exit(Collider& other) override { note("exit", other); }

 private:
  void note(const char* phase, Collider& other) {
    log_.push_back(game_object()->name + " " + phase + " " + other.game_object()->name);
  }
  std::vector<std::string>& log_;
};

// Counts physics steps: fixed updates run once per step, just before Bullet's.
class StepCounter : public Component {
 public:
  void fixed_update() override { ++steps; }
  int steps = 0;
};

inline long count(const std::vector<std::string>& log, const std::string& line) {
  return std::count(log.begin(), log.end(), line);
}

}  // namespace engine::physics_test
