#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/transform.h"
#include "engine/frame/application.h"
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

glm::vec3 ParticleEmitter::birth_velocity(glm::vec3 forward) {
  const float r1 = random01(), r2 = random01();
  switch (kind) {
    case ParticleKind::spray:
      return in_cone(forward, spread, r1, r2) * speed;
    case ParticleKind::smoke:
      return in_cone({0, 1, 0}, spread, r1, r2) * speed;
    case ParticleKind::sparkle:
      break;
  }
  return in_cone({0, 1, 0}, 180.0f, r1, r2) * speed * (0.5f + 0.5f * random01());
}

void ParticleEmitter::play() {
  catch_up();
  emitting_ = true;
  emit_time_ = 0.0;
  emit_debt_ = 0.0;
}

void ParticleEmitter::stop() {
  catch_up();
  emitting_ = false;
}

void ParticleEmitter::clear() {
  waiting_.clear();
  waiting_time_ = 0.0;
  particles_.clear();
}

void ParticleEmitter::emit(int count) {
  catch_up();
  emit_at(count, transform().position(), transform().forward());
}

void ParticleEmitter::emit_at(int count, glm::vec3 origin, glm::vec3 forward) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < max_particles; ++i)
    particles_.push_back({origin, birth_velocity(forward), 0.0f, std::max(lifetime, 1e-3f)});
}

bool ParticleEmitter::is_emitting() const {
  catch_up();  // a one-shot stops in the step that reaches its duration
  return emitting_;
}

bool ParticleEmitter::is_playing() const {
  catch_up();
  return emitting_ || !particles_.empty();
}

const std::vector<Particle>& ParticleEmitter::particles() const {
  catch_up();
  return particles_;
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
  catch_up();
  step({dt, transform().position(), transform().forward()});
}

void ParticleEmitter::step(const Step& s) {
  if (s.dt <= 0.0f) return;
  const KindMotion m = motion_of(kind);
  const float keep = std::max(0.0f, 1.0f - m.drag * s.dt);
  const float fall = m.gravity * s.dt;
  // One pass moves the living and closes the gaps of the dead (a snowy level has thousands).
  auto alive = particles_.begin();
  for (Particle& p : particles_) {
    p.age += s.dt;
    if (p.age >= p.lifetime) continue;
    p.velocity.y += fall;
    p.velocity *= keep;
    p.position += p.velocity * s.dt;
    *alive++ = p;
  }
  particles_.erase(alive, particles_.end());
  emit_at(births(s.dt), s.origin, s.forward);
}

int ParticleEmitter::births(float dt) {
  if (!emitting_) return 0;
  const double active =
      looping ? dt : std::clamp(duration - emit_time_, 0.0, static_cast<double>(dt));
  emit_time_ += dt;
  emit_debt_ += std::max(rate, 0.0f) * active;
  const int born = static_cast<int>(emit_debt_ + 1e-6);
  emit_debt_ = std::max(0.0, emit_debt_ - born);
  if (!looping && emit_time_ >= duration) emitting_ = false;
  return born;
}

void ParticleEmitter::catch_up() const {
  if (waiting_.empty()) return;
  // Reading is when the emitter does the work it put off; the object itself is never const.
  auto& self = const_cast<ParticleEmitter&>(*this);
  for (const Step& s : self.waiting_) self.step(s);
  self.waiting_.clear();
  self.waiting_time_ = 0.0;
}

// Steps more than a lifetime (and a frame or two) back can only make particles that have died
// by now: their emission is counted and the particles of that time are dropped unseen.
void ParticleEmitter::drop_expired_steps() {
  const double life = std::max(lifetime, 1e-3f);
  if (waiting_time_ < 1.5 * life + 0.1) return;
  particles_.clear();
  size_t expired = 0;
  while (waiting_time_ > life + 0.1) {
    births(waiting_[expired].dt);
    waiting_time_ -= waiting_[expired++].dt;
  }
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(expired));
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
  const float dt = Time::delta_time();
  if (dt <= 0.0f) return;
  if (!Application::drawing()) {
    births(dt);
    return;
  }
  // Only spray leaves along the emitter's forward; the others need not work it out.
  const glm::vec3 forward =
      kind == ParticleKind::spray ? transform().forward() : glm::vec3(0.0f, 0.0f, 1.0f);
  waiting_.push_back({dt, transform().position(), forward});
  waiting_time_ += dt;
  drop_expired_steps();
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
