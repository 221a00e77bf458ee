/*
 * Turns a JSON route into legs and drives the bus along them, one set of pedal and wheel inputs
 * per frame. load_route checks the file and fills a Route. Each frame, steer reads the bus from
 * the scene into a BusView, drive marks checkpoints, moves to the next leg when the current one is
 * done and picks follow or hold, and steer writes the chosen inputs. The current leg, standing
 * time and garage latch carry over between frames, so drive must run once per simulated frame.
 */
#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/color_change.h"
#include "game/level/Game_Manager.h"
#include "vehicle/car_controller.h"

namespace busway {
namespace {

constexpr float kLookAhead = 14.0f;
constexpr float kReverseLookAhead = 7.0f;
constexpr float kSlowRadius = 18.0f;
constexpr float kFullLockDegrees = 25.0f;
constexpr float kArrive = 6.0f;        // m from a leg's last point that counts as there
constexpr float kGarageReach = 12.0f;  // m from a paint leg's end where the garage holds the bus
constexpr float kStandstill = 1.0f;    // km/h
constexpr float kCheckpointReach = 4.0f;
// Between the limit and this margin neither pedal is pressed: with a limit of 30 the bus
// accelerates below 30, coasts up to 36 and brakes above that.
constexpr float kBrakeMargin = 6.0f;  // km/h over the limit before braking
constexpr float kFullTank = 0.999f;
constexpr std::string_view kPaintButton = "PaintStripe";  // the livery the pilot picks

using nlohmann::json;

struct Where {
  std::string file;
  std::string leg;
  std::runtime_error error(const std::string& field, const std::string& what) const {
    return std::runtime_error(file + ": " + leg + field + ": " + what);
  }
};

std::vector<glm::vec2> points(const json& j, const Where& at, const char* key, bool required) {
  std::vector<glm::vec2> out;
  if (!j.contains(key)) {
    if (required) throw at.error(key, "missing; expected an array of [x, z] points");
    return out;
  }
  if (!j[key].is_array()) throw at.error(key, "expected an array of [x, z] points");
  for (const auto& p : j[key]) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
      throw at.error(key, "expected [x, z] numbers");
    out.emplace_back(p[0].get<float>(), p[1].get<float>());
  }
  return out;
}

float number(const json& j, const Where& at, const char* key, float fallback) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) throw at.error(key, "expected a number");
  return j[key].get<float>();
}

template <class E>
E choice(const json& j, const Where& at, const char* key, E fallback,
         std::initializer_list<std::pair<const char*, E>> names) {
  if (!j.contains(key)) return fallback;
  // A value that is not a string matches none of the names and so ends in the same error as an
  // unknown word.
  const std::string name = j[key].is_string() ? j[key].get<std::string>() : "";
  for (const auto& [n, value] : names)
    if (name == n) return value;
  std::string known;
  for (const auto& [n, value] : names) known += std::string(known.empty() ? "" : ", ") + n;
  throw at.error(key, "expected one of " + known);
}

Leg read_leg(const json& j, const Where& at, const Leg& defaults) {
  if (!j.is_object()) throw at.error("", "expected an object");
  Leg leg = defaults;
  leg.gear = choice(j, at, "gear", Gear::forward,
                    {{"forward", Gear::forward}, {"reverse", Gear::reverse}});
  leg.points = points(j, at, "points", true);
  leg.slow_near = points(j, at, "slow_near", false);
  leg.checkpoints = points(j, at, "checkpoints", false);
  leg.cruise_kmh = number(j, at, "cruise_kmh", defaults.cruise_kmh);
  leg.slow_kmh = number(j, at, "slow_kmh", defaults.slow_kmh);
  leg.then = choice(j, at, "then", LegEnd::drive_on,
                    {{"drive_on", LegEnd::drive_on},
                     {"stop", LegEnd::stop},
                     {"refuel", LegEnd::refuel},
                     {"wait", LegEnd::wait},
                     {"paint", LegEnd::paint}});
  leg.wait_s = number(j, at, "wait_s", 0.0f);
  if (leg.points.size() < 2) throw at.error("points", "needs two points or more");
  return leg;
}

float distance_to_end(const std::vector<glm::vec2>& line, glm::vec2 p) {
  return glm::length(line.back() - p);
}

// At a paint garage the pilot does what a player does on the paint panel: picks a
// paint, and when the panel comes back after the painting, confirms it with OK.
void use_paint_panel() {
  engine::GameObject* panel =
      Game_Manager::instance ? Game_Manager::instance->color_panel.get() : nullptr;
  if (!panel || !panel->active_in_hierarchy()) return;
  engine::GameObject* ok = color_change::instance ? color_change::instance->ok_btn.get() : nullptr;
  engine::Transform* paint = panel->transform().find(kPaintButton);
  // OK is tested first, since the paint button may still be found while OK is showing.
  engine::GameObject* button = ok && ok->active_in_hierarchy() ? ok
                               : paint                         ? &paint->game_object()
                                                               : nullptr;
  if (button) engine::UiSystem::get().press(*button);
}

}  // namespace

Route load_route(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": file not found");
  json j;
  try {
    j = json::parse(in);
  } catch (const json::parse_error& e) {
    throw std::runtime_error(file.string() + ": not valid JSON: " + e.what());
  }
  Where at{file.string(), ""};
  if (!j.is_object()) throw at.error("route", "expected an object");
  Route r;
  r.mode = static_cast<int>(number(j, at, "mode", 0.0f));
  r.level = static_cast<int>(number(j, at, "level", 0.0f));
  // Speeds fall back in three layers: the leg's own value, then the route's, then the one set in
  // Leg (30 and 14 km/h).
  Leg defaults;
  defaults.cruise_kmh = number(j, at, "cruise_kmh", defaults.cruise_kmh);
  defaults.slow_kmh = number(j, at, "slow_kmh", defaults.slow_kmh);
  if (!j.contains("legs") || !j["legs"].is_array() || j["legs"].empty())
    throw at.error("legs", "expected an array of one leg or more");
  for (size_t i = 0; i < j["legs"].size(); ++i) {
    Where leg_at{at.file, "legs[" + std::to_string(i) + "]."};
    r.legs.push_back(read_leg(j["legs"][i], leg_at, defaults));
  }
  return r;
}

// Projects the position onto the polyline, then walks the distance on from there. With points
// (0,0), (0,10), (10,10), position (1,4) and distance 14, the nearest spot is 4 m along the first
// segment; the 6 m left there are used up, and the other 8 m lead to (8,10).
glm::vec2 look_ahead(const std::vector<glm::vec2>& w, glm::vec2 position, float distance) {
  size_t segment = 0;
  float along = 0.0f, best = INFINITY;
  for (size_t i = 0; i + 1 < w.size(); ++i) {
    glm::vec2 d = w[i + 1] - w[i];
    // Clamping keeps the projection inside the segment. A repeated point divides zero by zero, and
    // the resulting NaN gap never beats best, so that segment is passed over.
    float u = std::clamp(glm::dot(position - w[i], d) / glm::dot(d, d), 0.0f, 1.0f);
    float gap = glm::length(position - (w[i] + u * d));
    if (gap < best) best = gap, segment = i, along = u * glm::length(d);
  }
  for (size_t i = segment; i + 1 < w.size(); ++i) {
    float length = glm::length(w[i + 1] - w[i]);
    if (along + distance <= length) return w[i] + (w[i + 1] - w[i]) * ((along + distance) / length);
    distance -= length - along;
    along = 0.0f;
  }
  return w.back();
}

Controls Autopilot::hold(const BusView& bus) const {
  Controls c;
  // The brake pedal held at a standstill would select reverse; the pedal that
  // brakes depends on the gear, and once stopped nothing needs pressing.
  if (bus.speed_kmh > kStandstill) (bus.gear < 0 ? c.throttle : c.brake) = 1.0f;
  return c;
}

Controls Autopilot::follow(const Leg& leg, const BusView& bus) const {
  const bool reverse = leg.gear == Gear::reverse;
  const glm::vec2 target =
      look_ahead(leg.points, bus.position, reverse ? kReverseLookAhead : kLookAhead);
  const float travel = bus.heading + (reverse ? glm::pi<float>() : 0.0f);
  const float wanted = std::atan2(target.x - bus.position.x, target.y - bus.position.y);
  // Wrapped to -180..180 so the bus turns the short way: wanted 170 and travel -170 differ by 340,
  // which becomes -20.
  const float error = std::remainder(glm::degrees(wanted - travel), 360.0f);
  float limit = leg.cruise_kmh;
  for (glm::vec2 s : leg.slow_near)
    if (glm::length(bus.position - s) < kSlowRadius) limit = leg.slow_kmh;
  // The limit falls with the distance to the end: 28 km/h at 20 m and 11.2 at 6 m, where drive
  // switches to hold on stop, refuel and wait legs. With a cruise speed of 30 it takes effect
  // inside about 21.7 m.
  if (leg.then != LegEnd::drive_on)  // come in gently where the leg ends standing
    limit = std::min(limit, 4.0f + 1.2f * distance_to_end(leg.points, bus.position));
  Controls c;
  // Backing up, the front wheels swing the tail the other way.
  c.steer = std::clamp((reverse ? -error : error) / kFullLockDegrees, -1.0f, 1.0f);
  // Speed carries no sign, so the gear tells which way the bus rolls. This has to be settled
  // before the speed limit: on a reverse leg slow is the throttle, which would push a bus still
  // rolling forward even faster.
  const bool wrong_way = reverse ? bus.gear > 0 && bus.speed_kmh > kStandstill
                                 : bus.gear < 0 && bus.speed_kmh > kStandstill;
  // Forward, the accelerator drives and the brake brakes; in reverse the brake
  // pedal drives backwards and the accelerator brakes.
  float& drive = reverse ? c.brake : c.throttle;
  float& slow = reverse ? c.throttle : c.brake;
  if (wrong_way) {
    (bus.gear < 0 ? c.throttle : c.brake) = 1.0f;
  } else if (bus.speed_kmh < limit) {
    drive = 1.0f;
  } else if (bus.speed_kmh > limit + kBrakeMargin) {
    slow = 1.0f;
  }
  return c;
}

void Autopilot::mark_checkpoints(const BusView& bus) {
  // Built on the first call, with a row for each leg even if it has no checkpoints, so that leg_
  // can index it directly.
  if (passed_.empty())
    for (const Leg& l : route_.legs) passed_.emplace_back(l.checkpoints.size(), false);
  if (finished()) return;
  const auto& rings = route_.legs[leg_].checkpoints;
  for (size_t i = 0; i < rings.size(); ++i)
    if (glm::length(bus.position - rings[i]) < kCheckpointReach) passed_[leg_][i] = true;
}

bool Autopilot::leg_done(const Leg& leg, const BusView& bus, float dt) {
  if (leg.then == LegEnd::paint) return false;  // the level ends in the garage
  if (distance_to_end(leg.points, bus.position) > kArrive) return false;
  const bool last = leg_ + 1 == route_.legs.size();
  if (leg.then == LegEnd::drive_on && !last) return true;
  // A frozen bus does not count as having stopped: the stop, refuel or wait is done only once the
  // bus has been let go.
  if (bus.speed_kmh > kStandstill || bus.frozen) return false;
  if (leg.then == LegEnd::refuel) return bus.fuel >= kFullTank;
  // Counts only frames spent near the end, standing and not frozen. The total is not reset if the
  // bus rolls again before the wait is over; drive clears it when the leg changes.
  waited_ += dt;
  return leg.then != LegEnd::wait || waited_ >= leg.wait_s;
}

Controls Autopilot::drive(const BusView& bus, float dt) {
  // Checkpoints are marked first so that those reached on a leg's final frame still count for that
  // leg. leg_done below adds to waited_, so it must be called just once per frame.
  mark_checkpoints(bus);
  if (!finished() && leg_done(route_.legs[leg_], bus, dt)) {
    ++leg_;
    waited_ = 0.0f;
  }
  if (finished()) return hold(bus);
  const Leg& leg = route_.legs[leg_];
  if (leg.then == LegEnd::paint) {
    // Held at the booth (not at the start); painting lets go of the bus before OK, and
    // it stays in the booth all the same.
    in_garage_ =
        in_garage_ || (bus.frozen && distance_to_end(leg.points, bus.position) <= kGarageReach);
    return in_garage_ ? hold(bus) : follow(leg, bus);
  }
  // Same radius as in leg_done, so the bus brakes where the stop counts. The wheel keeps following
  // the path while the bus rolls out.
  if (leg.then != LegEnd::drive_on && distance_to_end(leg.points, bus.position) <= kArrive) {
    Controls c = hold(bus);
    c.steer = follow(leg, bus).steer;
    return c;
  }
  return follow(leg, bus);
}

int Autopilot::checkpoints_total() const {
  int n = 0;
  for (const Leg& l : route_.legs) n += static_cast<int>(l.checkpoints.size());
  return n;
}

// Legs that were never reached count as missed, and before the first drive call every checkpoint
// does, since passed_ is still empty.
int Autopilot::checkpoints_missed() const {
  int passed = 0;
  for (const auto& leg : passed_)
    passed += static_cast<int>(std::count(leg.begin(), leg.end(), true));
  return checkpoints_total() - passed;
}

void Autopilot::steer(float dt) {
  using engine::Action;
  using engine::Input;
  // The driven bus is the active vehicle: no walk over the scene's objects each frame.
  vehicle::CarController* car = vehicle::CarController::active();
  engine::GameObject* bus = car ? car->game_object() : nullptr;
  if (!bus) return;
  BusView view;
  const glm::vec3 p = bus->transform().position();
  const glm::vec3 f = bus->transform().forward();
  view.position = {p.x, p.z};
  // Same angle convention as wanted in follow, 0 along +z and 90 degrees along +x; the two are
  // subtracted, so they must agree.
  view.heading = std::atan2(f.x, f.z);
  view.speed_kmh = car->speed();
  view.gear = car->gear();
  if (auto* body = bus->get_component<engine::RigidBody>()) view.frozen = body->is_kinematic();
  // With no gauge, fuel keeps its default of 1, so a refuel leg ends as soon as the bus stands
  // unfrozen at its end.
  if (Game_Manager::instance)
    if (auto* gauge = Game_Manager::instance->fuelImage.get()) view.fuel = gauge->fill_amount();
  const Controls c = drive(view, dt);
  Input::set_action(Action::steer, c.steer);
  Input::set_action(Action::throttle, c.throttle);
  Input::set_action(Action::brake, c.brake);
  use_paint_panel();
}

}  // namespace busway
