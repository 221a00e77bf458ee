#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/transform.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"

namespace engine {
namespace {

struct KindMotion {
  float gravity;   // metres per second squared, up positive
  float drag;      // share of velocity lost per second
  float end_size;  // size at death as a share of the birth size
};

KindMotion motion_of(ParticleKind kind) {
  switch (kind) {
    case ParticleKind::spray:
      return {-9.81f, 0.2f, 1.0f};
    case ParticleKind::smoke:
      return {0.6f, 0.8f, 3.0f};
    case ParticleKind::sparkle:
      break;
  }
  return {-0.5f, 2.0f, 0.0f};
}

// A direction within `half_angle` degrees of axis.
glm::vec3 in_cone(glm::vec3 axis, float half_angle, float r1, float r2) {
  const float cos_max = std::cos(glm::radians(std::clamp(half_angle, 0.0f, 180.0f)));
  const float z = 1.0f - r1 * (1.0f - cos_max);
  const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
  const float a = glm::two_pi<float>() * r2;
  const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(helper, axis));
  const glm::vec3 v = glm::cross(axis, u);
  return axis * z + (u * std::cos(a) + v * std::sin(a)) * ring;
}

}  // namespace

float ParticleEmitter::random01() {
  // xorshift32: the same sequence on every run.
  random_state_ ^= random_state_ << 13;
  random_state_ ^= random_state_ >> 17;
  random_state_ ^= random_state_ << 5;
  return static_cast<float>(random_state_ >> 8) / static_cast<float>(1u << 24);
}

glm::vec3 ParticleEmitter::birth_velocity() {
  const float r1 = random01(), r2 = random01();
  switch (kind) {
    case ParticleKind::spray:
      return in_cone(transform().forward(), spread, r1, r2) * speed;
    case ParticleKind::smoke:
      return in_cone({0, 1, 0}, spread, r1, r2) * speed;
    case ParticleKind::sparkle:
      break;
  }
  return in_cone({0, 1, 0}, 180.0f, r1, r2) * speed * (0.5f + 0.5f * random01());
}

void ParticleEmitter::play() {
  emitting_ = true;
  emit_time_ = 0.0;
  emit_debt_ = 0.0;
}

void ParticleEmitter::stop() {
  emitting_ = false;
}
void ParticleEmitter::clear() {
  particles_.clear();
}

void ParticleEmitter::emit(int count) {
  const glm::vec3 origin = transform().position();
  for (int i = 0; i < count && particle_count() < max_particles; ++i)
    particles_.push_back({origin, birth_velocity(), 0.0f, std::max(lifetime, 1e-3f)});
}

glm::vec4 ParticleEmitter::color_at(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return {glm::vec3(color), color.a * (1.0f - t)};
}

float ParticleEmitter::size_at(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return size * (1.0f + (motion_of(kind).end_size - 1.0f) * t);
}

void ParticleEmitter::simulate(float dt) {
  if (dt <= 0.0f) return;
  const KindMotion m = motion_of(kind);
  const float keep = std::max(0.0f, 1.0f - m.drag * dt);
  const float fall = m.gravity * dt;
  // One pass moves the living and closes the gaps of the dead (a snowy level has thousands).
  auto alive = particles_.begin();
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity.y += fall;
    p.velocity *= keep;
    p.position += p.velocity * dt;
    *alive++ = p;
  }
  particles_.erase(alive, particles_.end());

  if (!emitting_) return;
  const double active =
      looping ? dt : std::clamp(duration - emit_time_, 0.0, static_cast<double>(dt));
  emit_time_ += dt;
  emit_debt_ += std::max(rate, 0.0f) * active;
  const int born = static_cast<int>(emit_debt_ + 1e-6);
  emit_debt_ = std::max(0.0, emit_debt_ - born);
  emit(born);
  if (!looping && emit_time_ >= duration) emitting_ = false;
}

void ParticleEmitter::on_enable() {
  clear();
  if (play_on_awake) play();
}

void ParticleEmitter::on_disable() {
  stop();
  clear();
}

void ParticleEmitter::update() {
  simulate(Time::delta_time());
}

REGISTER_COMPONENT(ParticleEmitter, "ParticleEmitter") {
  t.field("kind", &ParticleEmitter::kind);
  t.field("rate", &ParticleEmitter::rate);
  t.field("lifetime", &ParticleEmitter::lifetime);
  t.field("speed", &ParticleEmitter::speed);
  t.field("spread", &ParticleEmitter::spread);
  t.field("color", &ParticleEmitter::color);
  t.field("size", &ParticleEmitter::size);
  t.field("duration", &ParticleEmitter::duration);
  t.field("looping", &ParticleEmitter::looping);
  t.field("play_on_awake", &ParticleEmitter::play_on_awake);
  t.field("max_particles", &ParticleEmitter::max_particles);
  t.method("play", &ParticleEmitter::play);
  t.method("stop", &ParticleEmitter::stop);
  t.method("clear", &ParticleEmitter::clear);
  t.method("emit", &ParticleEmitter::emit);
}

}  // namespace engine
