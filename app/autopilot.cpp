#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/frame/engine.h"
#include "engine/input/input.h"
#include "vehicle/car_controller.h"

namespace busway {
namespace {

constexpr float kLookAhead = 14.0f;
constexpr float kSlowRadius = 18.0f;
constexpr float kFullLockDegrees = 25.0f;

std::vector<glm::vec2> points(const nlohmann::json& j, const std::string& file, const char* key) {
  std::vector<glm::vec2> out;
  if (!j.contains(key) || !j[key].is_array())
    throw std::runtime_error(file + ": " + key + ": expected an array of [x, z] points");
  for (const auto& p : j[key]) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
      throw std::runtime_error(file + ": " + key + ": expected [x, z] numbers");
    out.emplace_back(p[0].get<float>(), p[1].get<float>());
  }
  return out;
}

}  // namespace

Route load_route(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": file not found");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(file.string() + ": not valid JSON: " + e.what());
  }
  Route r;
  r.mode = j.value("mode", 0);
  r.level = j.value("level", 0);
  r.waypoints = points(j, file.string(), "waypoints");
  r.slow_near = points(j, file.string(), "slow_near");
  r.cruise_kmh = j.value("cruise_kmh", r.cruise_kmh);
  r.slow_kmh = j.value("slow_kmh", r.slow_kmh);
  if (r.waypoints.size() < 2)
    throw std::runtime_error(file.string() + ": waypoints: needs two points or more");
  return r;
}

glm::vec2 Autopilot::look_ahead(glm::vec2 position, float distance) const {
  const auto& w = route_.waypoints;
  size_t segment = 0;
  float along = 0.0f, best = INFINITY;
  for (size_t i = 0; i + 1 < w.size(); ++i) {
    glm::vec2 d = w[i + 1] - w[i];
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

void Autopilot::steer() {
  using engine::Action;
  using engine::Input;
  engine::GameObject* bus = engine::Engine::get().scene().find_with_tag("Player");
  auto* car = bus ? bus->get_component<vehicle::CarController>() : nullptr;
  if (!car) return;
  const glm::vec3 p3 = bus->transform().position();
  const glm::vec3 f = bus->transform().forward();
  const glm::vec2 p(p3.x, p3.z);
  const glm::vec2 target = look_ahead(p, kLookAhead);
  const float heading = std::atan2(f.x, f.z);
  const float wanted = std::atan2(target.x - p.x, target.y - p.y);
  float error = glm::degrees(wanted - heading);
  error = std::remainder(error, 360.0f);
  float nearest = INFINITY;
  for (glm::vec2 s : route_.slow_near) nearest = std::min(nearest, glm::length(p - s));
  const float limit = nearest < kSlowRadius ? route_.slow_kmh : route_.cruise_kmh;
  Input::set_action(Action::steer, std::clamp(error / kFullLockDegrees, -1.0f, 1.0f));
  Input::set_action(Action::throttle, car->speed() < limit ? 1.0f : 0.0f);
  Input::set_action(Action::brake, car->speed() > limit + 6.0f ? 1.0f : 0.0f);
}

}  // namespace busway
