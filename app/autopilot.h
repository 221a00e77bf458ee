#pragma once
// Drives the player bus along a level's route the way a player would: it
// writes the same throttle, brake and steering inputs the keyboard does.
// The headless demo uses it, so a shipped level can be shown finishable.
#include <filesystem>
#include <glm/glm.hpp>
#include <stdexcept>
#include <vector>

namespace busway {

struct Route {
  int mode = 0;
  int level = 0;
  std::vector<glm::vec2> waypoints;  // (x, z) along the lane
  std::vector<glm::vec2> slow_near;  // stops, fuel points and corners
  float cruise_kmh = 30.0f;
  float slow_kmh = 14.0f;
};

// Reads a route file; throws std::runtime_error naming the file and field.
Route load_route(const std::filesystem::path& file);

class Autopilot {
 public:
  explicit Autopilot(Route route) : route_(std::move(route)) {}
  // Sets this frame's driving inputs from where the bus is.
  void steer();
  // The point this far further along the route from the point nearest to (x, z).
  glm::vec2 look_ahead(glm::vec2 position, float distance) const;

 private:
  Route route_;
};

}  // namespace busway
