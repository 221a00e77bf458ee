/*
 * Drives the bus with a tween on its local position and times the horn with a routine started
 * alongside. Enabling makes this bus the shared instance, and a first bus also lights up and
 * drives to posEnd. That relies on awake running before on_enable, or the lights would go out
 * again.
 */
#include "game/frontend/bus_material.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/registry.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "tween/tween_service.h"

std::shared_ptr<bus_material> bus_material::instance;

namespace {

constexpr double kHornWait = 0.5;  // twice, so the horn sounds as the bus pulls up

}  // namespace

void bus_material::awake() {
  set_head_lights(false);
}

void bus_material::on_enable() {
  instance = std::static_pointer_cast<bus_material>(shared_from_this());
  if (!first_bus) return;
  set_head_lights(true);
  drive_to(posEnd.get());
  // Cleared so that enabling the object again does not repeat the entrance.
  first_bus = false;
}

void bus_material::set_head_lights(bool on) {
  if (auto* lights = head_lights.get()) lights->set_active(on);
}

void bus_material::drive_to(const engine::GameObject* place) {
  if (!place) return;
  const glm::vec3 at = place->transform().local_position();
  move_bus(at.x, at.z);
}

void bus_material::move_bus(float x, float z) {
  engine::GameObject& model = *game_object();
  auto& tweens = tween::TweenService::get();
  // The old tween must go first, or two would write the position at once.
  tweens.kill(model);
  // The bus keeps its own height; a place gives only x and z.
  const float height = model.transform().local_position().y;
  tweens.local_move(model, {x, height, z}, kDriveSeconds)->set_ease(tween::Ease::linear);
  start_routine("horn");
}

engine::Routine bus_material::horn() {
  // The waits add up to 1.0 s against a drive of 0.8 s, so the horn follows the stop by about 0.2
  // s.
  co_await engine::wait_seconds(kHornWait);
  co_await engine::wait_seconds(kHornWait);
  if (auto* source = horn_sound.get()) source->play();
}

REGISTER_COMPONENT(bus_material, "bus_material") {
  t.field("bus_materials", &bus_material::bus_materials)
      .field("head_lights", &bus_material::head_lights)
      .field("bus_textures", &bus_material::bus_textures)
      .field("horn_sound", &bus_material::horn_sound)
      .field("first_bus", &bus_material::first_bus)
      .field("posStart", &bus_material::posStart)
      .field("posEnd", &bus_material::posEnd);
  t.routine("horn", &bus_material::horn);
  t.instance_field("instance", &bus_material::instance);
}
