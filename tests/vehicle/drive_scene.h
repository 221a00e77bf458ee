#pragma once
// A bus from the shipped prefabs on a flat static ground box of a given
// surface, driven through the input actions as a script would.
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_loader.h"
#include "vehicle/car_controller.h"
#include "vehicle/ground_surface.h"

namespace vehicle_test {

constexpr int kFps = 60;

struct DriveScene {
  explicit DriveScene(const std::string& model = "bus1", const std::string& surface = "asphalt") {
    engine::Engine::reset();
    engine::Scene& scene = engine::Engine::get().scene();
    engine::GameObject& ground = scene.create_object("ground");
    ground.transform().set_position({0.0f, -0.5f, 0.0f});
    ground.add_component<engine::BoxCollider>().size = {2000.0f, 1.0f, 2000.0f};
    ground.add_component<vehicle::GroundSurface>().surface = surface;
    bus = &engine::instantiate_prefab(scene, "prefabs/" + model + ".json");
    car = bus->get_component<vehicle::CarController>();
    body = bus->get_component<engine::RigidBody>();
    pedals(0.0f, 0.0f, 0.0f);
  }

  // What a script's "drive THROTTLE BRAKE STEER" writes.
  static void pedals(float throttle, float brake, float steer) {
    using engine::Action;
    engine::Input::set_action(Action::throttle, throttle);
    engine::Input::set_action(Action::brake, brake);
    engine::Input::set_action(Action::steer, steer);
  }
  static void run(float seconds) {
    engine::Engine::get().frames(static_cast<int>(seconds * kFps + 0.5f));
  }
  // Runs until the speed passes kmh or the time is up; returns the seconds it took.
  float run_until_faster_than(float kmh, float limit) {
    for (int frame = 1; frame <= static_cast<int>(limit * kFps); ++frame) {
      engine::Engine::get().frame(1.0 / kFps);
      if (car->speed() > kmh) return static_cast<float>(frame) / kFps;
    }
    return limit + 1.0f;
  }
  float run_until_slower_than(float kmh, float limit) {
    for (int frame = 1; frame <= static_cast<int>(limit * kFps); ++frame) {
      engine::Engine::get().frame(1.0 / kFps);
      if (car->speed() < kmh) return static_cast<float>(frame) / kFps;
    }
    return limit + 1.0f;
  }

  glm::vec3 position() const { return bus->transform().position(); }
  // Heading in degrees, positive turned right (towards +x) from +z.
  float yaw() const {
    const glm::vec3 f = bus->transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }

  engine::GameObject* bus = nullptr;
  vehicle::CarController* car = nullptr;
  engine::RigidBody* body = nullptr;
};

}  // namespace vehicle_test
