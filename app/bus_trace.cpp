/*
 * Writes the pose, speed and scene of the object tagged Player to a text stream, flushing each
 * line so an outside reader sees it at once.
 */
#include "app/bus_trace.h"

#include <cmath>
#include <glm/glm.hpp>

#include "engine/frame/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "game/level/TimeController.h"
#include "vehicle/car_controller.h"

namespace busway {

BusTrace::BusTrace(const std::filesystem::path& file) : out_(file) {}

void BusTrace::sample() {
  const double now = engine::Time::real_time_since_startup();
  if (now < next_) return;
  // Counting from now, not from the old next_, gives one line after a long stall, not a burst.
  next_ = now + 0.25;
  engine::GameObject* bus = engine::Engine::get().scene().find_with_tag("Player");
  if (!bus) return;
  const glm::vec3 p = bus->transform().position();
  const glm::vec3 f = bus->transform().forward();
  // 0 faces +z, 90 faces +x.
  const float heading = glm::degrees(std::atan2(f.x, f.z));
  auto* car = bus->get_component<vehicle::CarController>();
  out_ << now << ' ' << p.x << ' ' << p.y << ' ' << p.z << ' ' << heading << ' '
       << (car ? car->speed() : 0.0f) << ' ' << engine::SceneManager::get().active_index() << ' '
       << (TimeController::isGamePaused ? 1 : 0) << std::endl;
}

}  // namespace busway
