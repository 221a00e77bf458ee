/*
 * Finds the object tagged "Player" shortly after start, keeps it in current_car and passes camera
 * switches to its Camera_Manager. Until it is found, switching and releasing do nothing.
 */
#include "game/camera/SwithCamras.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/reflect/registry.h"
#include "game/camera/Camera_Manager.h"

namespace {
constexpr float kFindPlayerAfter = 0.3f;
}

void SwithCamras::start() {
  // The lookup goes by method name, so FindPlayer has to stay registered under this string.
  invoke("FindPlayer", kFindPlayerAfter);
}

// The camera button and the C key both arrive as the camera action.
void SwithCamras::update() {
  if (engine::Input::get_action_down(engine::Action::camera)) switch_Camera();
}

void SwithCamras::FindPlayer() {
  current_car.reset(game_object()->scene().find_with_tag("Player"));
}

void SwithCamras::switch_Camera() {
  engine::GameObject* car = current_car.get();
  if (!car) return;
  if (auto* cameras = car->get_component<Camera_Manager>()) cameras->switch_camera();
}

// Makes the car's rigid body non-kinematic, so that the physics simulation moves it again.
void SwithCamras::AgainTrue() {
  engine::GameObject* car = current_car.get();
  if (!car) return;
  if (auto* body = car->get_component<engine::RigidBody>()) body->set_kinematic(false);
}

REGISTER_COMPONENT(SwithCamras, "SwithCamras") {
  t.field("current_car", &SwithCamras::current_car)
      .method("FindPlayer", &SwithCamras::FindPlayer)
      .method("switch_Camera", &SwithCamras::switch_Camera)
      .method("AgainTrue", &SwithCamras::AgainTrue);
}
