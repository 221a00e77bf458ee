/*
 * Keeps its own running Euler angles, read once at start, and writes all three back each frame, so
 * a rotation set elsewhere is overwritten.
 */
#include "game/actors/Rotate.h"

#include "engine/core/transform.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"

namespace {
constexpr float kDegreesPerSecond = 100.0f;
}

void Rotate::start() {
  angle = transform().euler_angles();
}

void Rotate::update() {
  angle.y += kDegreesPerSecond * engine::Time::delta_time();
  transform().set_euler_angles(angle);
}

REGISTER_COMPONENT(Rotate, "Rotate") {}
