#include "app/qa_probes.h"

#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace busway::probes {
namespace {

template <class T>
T& require(engine::GameObject& object, const char* what) {
  T* c = object.get_component<T>();
  if (!c) throw std::runtime_error("'" + object.name + "' has no " + what);
  return *c;
}

}  // namespace

std::string press(engine::GameObject& object) {
  return engine::UiSystem::get().press(object);
}

void move(engine::GameObject& object, glm::dvec3 position, double yaw_degrees, bool set_yaw) {
  object.transform().set_position(glm::vec3(position));
  if (set_yaw)
    object.transform().set_rotation(
        glm::angleAxis(glm::radians(static_cast<float>(yaw_degrees)), glm::vec3(0, 1, 0)));
  // A placed bus arrives standing still, each of its sections.
  for (auto* body : object.get_components_in_children<engine::RigidBody>(true)) {
    body->set_velocity(glm::vec3(0.0f));
    body->set_angular_velocity(glm::vec3(0.0f));
  }
}

std::string text_of(engine::GameObject& object) {
  return require<engine::Text>(object, "text label").text;
}

double fill_of(engine::GameObject& object) {
  return require<engine::Image>(object, "image").fill_amount();
}

bool kinematic_of(engine::GameObject& object) {
  return require<engine::RigidBody>(object, "rigid body").is_kinematic();
}

void drive(double throttle, double brake, double steer) {
  using engine::Action;
  engine::Input::set_action(Action::throttle, static_cast<float>(throttle));
  engine::Input::set_action(Action::brake, static_cast<float>(brake));
  engine::Input::set_action(Action::steer, static_cast<float>(steer));
}

}  // namespace busway::probes
