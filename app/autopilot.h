#pragma once
// Drives the player bus along a level's route the way a player would: it
// writes the same throttle, brake and steering inputs the keyboard does and
// reads only what the player sees (where the bus is, its speed, the gauges).
// The headless demo and the all-levels test use it, so every shipped level is
// shown finishable.
//
// A route file (content/routes/<mode>_<N>.json, N the level number as the
// level screen shows it) is a list of legs driven in order:
//   {"mode": 0, "level": 0, "cruise_kmh": 32, "slow_kmh": 14,
//    "legs": [{"gear": "forward", "points": [[x, z], ...], "slow_near": [[x, z], ...],
//              "checkpoints": [[x, z], ...], "cruise_kmh": 32, "slow_kmh": 14,
//              "then": "drive_on"}, ...]}
// - gear "forward" or "reverse": reverse backs the bus along the points (into a
//   bay), holding the brake pedal the way the gearbox selects reverse;
// - slow_near: stops, fuel points, corners and ramps' run-ups to take at slow_kmh;
// - checkpoints: rings or gates on the leg the bus must pass within 4 m of
//   (stunt courses); the pilot reports the ones it missed;
// - then: what happens at the leg's last point: "drive_on" straight into the
//   next leg, "stop" (brake to a standstill, then the next leg), "refuel"
//   (stop there and wait until the fuel gauge reads full), "wait" for
//   `wait_s` seconds standing, or "paint" (drive into a paint garage and, once
//   it holds the bus, stay there: the pilot picks a paint on the paint panel
//   and confirms it, and the level ends). The last leg always ends standing.
// cruise_kmh and slow_kmh of a leg default to the route's. Over hills a leg may
// also give "heights", the road's height at each point, for tools that put the bus
// down on the road; the pilot steers by (x, z) alone.
#include <filesystem>
#include <glm/glm.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace busway {

enum class Gear { forward, reverse };
enum class LegEnd { drive_on, stop, refuel, wait, paint };

struct Leg {
  Gear gear = Gear::forward;
  std::vector<glm::vec2> points;       // (x, z) along the lane
  std::vector<glm::vec2> slow_near;    // places to pass at slow_kmh
  std::vector<glm::vec2> checkpoints;  // places the bus must pass
  float cruise_kmh = 30.0f;
  float slow_kmh = 14.0f;
  LegEnd then = LegEnd::drive_on;
  float wait_s = 0.0f;
};

struct Route {
  int mode = 0;
  int level = 0;  // level index, 0-based
  std::vector<Leg> legs;
};

// Reads a route file; throws std::runtime_error naming the file, leg and field.
Route load_route(const std::filesystem::path& file);

// The point this far further along the polyline from the point nearest to p.
glm::vec2 look_ahead(const std::vector<glm::vec2>& line, glm::vec2 p, float distance);

// What the pilot needs to know about the bus each frame, read from the scene.
struct BusView {
  glm::vec2 position{0.0f};
  float heading = 0.0f;    // radians, atan2 of the nose's (x, z)
  float speed_kmh = 0.0f;  // always >= 0
  int gear = 1;            // -1 reverse, 1.. forward
  float fuel = 1.0f;       // the fuel gauge, 0..1
  bool frozen = false;     // held by a stop, a fuel point or a fail zone
};

// Pedals and wheel for one frame, as the keyboard would give them.
struct Controls {
  float throttle = 0.0f;
  float brake = 0.0f;
  float steer = 0.0f;  // -1 full left .. 1 full right
};

class Autopilot {
 public:
  explicit Autopilot(Route route) : route_(std::move(route)) {}
  // Sets this frame's driving inputs from where the player bus is.
  void steer(float dt);
  // The inputs for one frame of a bus seen as `bus`; advances through the legs.
  Controls drive(const BusView& bus, float dt);

  size_t leg() const { return leg_; }
  bool finished() const { return leg_ >= route_.legs.size(); }
  int checkpoints_missed() const;
  int checkpoints_total() const;

 private:
  Controls follow(const Leg& leg, const BusView& bus) const;
  Controls hold(const BusView& bus) const;
  bool leg_done(const Leg& leg, const BusView& bus, float dt);
  void mark_checkpoints(const BusView& bus);

  Route route_;
  size_t leg_ = 0;
  float waited_ = 0.0f;
  bool in_garage_ = false;  // a paint garage has held the bus: it drives no more
  std::vector<std::vector<bool>> passed_;
};

}  // namespace busway
