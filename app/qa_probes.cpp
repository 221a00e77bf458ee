/*
 * Gives QA scripts direct access to scene objects: clicking, placing, reading component values and
 * holding driving inputs. Component reads go through require, which throws when the component is
 * missing, while press hands back a text and ground_under an empty optional.
 */
#include "app/qa_probes.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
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

constexpr float kSkyHigh = 1000.0f;  // metres: above anything a level holds
constexpr float kStepBelow = 0.01f;  // past a face before looking on down
constexpr int kMostFaces = 64;

// Counts colliders on the object and on its child objects, so a bus does not take its own roof for
// ground.
bool part_of(const engine::GameObject& object, const engine::Collider& collider) {
  const engine::Transform& t = collider.game_object()->transform();
  return &t == &object.transform() || t.is_child_of(object.transform());
}

}  // namespace

std::string press(engine::GameObject& object) {
  return engine::UiSystem::get().press(object);
}

void move(engine::GameObject& object, glm::dvec3 position, double yaw_degrees, bool set_yaw) {
  object.transform().set_position(glm::vec3(position));
  // The new rotation is yaw alone, so pitch and roll are dropped; without set_yaw the old rotation
  // stays.
  if (set_yaw)
    object.transform().set_rotation(
        glm::angleAxis(glm::radians(static_cast<float>(yaw_degrees)), glm::vec3(0, 1, 0)));
  engine::stop_bodies(object);  // a placed bus arrives standing still
}

// Walks down a vertical line face by face. For an object at height 5 with an arch at 30, a deck at
// 5.2 and the sea at 0, the distances are 25, 0.2 and 5, so 5.2 is returned.
std::optional<double> ground_under(engine::GameObject& object, double x, double z) {
  auto& physics = engine::Engine::get().system<engine::PhysicsWorld>();
  const float own_height = object.transform().position().y;
  std::optional<double> nearest;
  glm::vec3 from(static_cast<float>(x), kSkyHigh, static_cast<float>(z));
  const glm::vec3 bottom(from.x, -kSkyHigh, from.z);
  for (int i = 0; i < kMostFaces; ++i) {
    const auto hit = physics.raycast(from, bottom);
    if (!hit) break;
    // 0.5 admits faces tilted less than 60 degrees and leaves out walls and undersides.
    const bool ground = hit->normal.y > 0.5f && !(hit->collider && part_of(object, *hit->collider));
    if (ground && (!nearest || std::abs(hit->point.y - own_height) <
                                   std::abs(static_cast<float>(*nearest) - own_height)))
      nearest = hit->point.y;
    // Starting just under the face keeps the next ray from hitting it again.
    from.y = hit->point.y - kStepBelow;
  }
  return nearest;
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

// Each call sets all three inputs, so a zero releases one held before.
void drive(double throttle, double brake, double steer) {
  using engine::Action;
  engine::Input::set_action(Action::throttle, static_cast<float>(throttle));
  engine::Input::set_action(Action::brake, static_cast<float>(brake));
  engine::Input::set_action(Action::steer, static_cast<float>(steer));
}

}  // namespace busway::probes
