#pragma once
// What QA scripts read from and do to scene objects, as a player would.
#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace engine {
class GameObject;
}

namespace busway::probes {

// Clicks the button on the object; an error text when that is not possible.
std::string press(engine::GameObject& object);
// Places the object (and its rigid body, seen by physics on the next step).
void move(engine::GameObject& object, glm::dvec3 position, double yaw_degrees, bool set_yaw);
// The height of the ground under (x, z) for the object: of the solid upward faces there,
// the one nearest its own height (the deck it drives on, not the sea under the deck nor
// an arch over the road); none when nothing solid is there. The object's own colliders
// do not count.
std::optional<double> ground_under(engine::GameObject& object, double x, double z);
std::string text_of(engine::GameObject& object);
double fill_of(engine::GameObject& object);
bool kinematic_of(engine::GameObject& object);
// Holds driving inputs (each -1..1) from now on.
void drive(double throttle, double brake, double steer);

}  // namespace busway::probes
