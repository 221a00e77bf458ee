#pragma once
// A simple particle effect: particles are born at the object's position at a
// steady rate, move in the world and fade out over their lifetime. The kind
// decides how they move:
//   sparkle (coin pickups): outwards in every direction, slowing, shrinking;
//   spray (paint station): a cone along the object's forward, falling;
//   smoke (exhaust, fire jets): rising in a cone around up, growing.
// Particles are only ever drawn, so update just notes each frame's scaled time
// and where the emitter stood; the steps are run when the particles are read
// (by the renderer as it draws, by anything that counts them), each as it would
// have run in its frame. A run that never looks (headless) keeps at most about
// one lifetime of steps: older ones could only hold particles that are gone.
// Where nothing draws at all (Application::drawing), update only keeps count of the
// emission, so a one-shot still ends on time, and no particles are made.
// Restarting an effect is deactivating and re-activating its object.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/field_codec.h"

namespace engine {

enum class ParticleKind { sparkle, spray, smoke };

template <>
struct EnumNames<ParticleKind> {
  static constexpr std::array<std::string_view, 3> names{"sparkle", "spray", "smoke"};
};

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
};

class ParticleEmitter : public Component {
 public:
  ParticleKind kind = ParticleKind::sparkle;
  float rate = 20.0f;     // particles per second while emitting
  float lifetime = 1.0f;  // seconds
  float speed = 2.0f;     // metres per second at birth
  float spread = 20.0f;   // half angle of the cone, degrees (spray and smoke)
  glm::vec4 color{1.0f};
  float size = 0.2f;      // metres across at birth
  float duration = 1.0f;  // seconds of emission when not looping
  bool looping = true;
  bool play_on_awake = true;
  int max_particles = 500;

  void play();           // starts emitting from the beginning of its duration
  void stop();           // stops emitting; living particles run out their life
  void clear();          // removes every particle
  void emit(int count);  // adds particles at once (a burst), up to max_particles
  bool is_emitting() const;
  // Emitting, or particles still alive.
  bool is_playing() const;

  int particle_count() const { return static_cast<int>(particles().size()); }
  const std::vector<Particle>& particles() const;
  glm::vec4 color_at(const Particle& p) const;
  float size_at(const Particle& p) const;

  // Advances the simulation by dt seconds, after any frames update noted.
  void simulate(float dt);

  void on_enable() override;
  void on_disable() override;
  void update() override;

 private:
  // One frame's step waiting to run: its scaled time and where the emitter stood.
  struct Step {
    float dt;
    glm::vec3 origin;
    glm::vec3 forward;
  };

  float random01();
  glm::vec3 birth_velocity(glm::vec3 forward);
  void emit_at(int count, glm::vec3 origin, glm::vec3 forward);
  void step(const Step& s);
  int births(float dt);  // how many the emission owes after dt seconds
  void catch_up() const;
  void drop_expired_steps();

  std::vector<Particle> particles_;
  std::vector<Step> waiting_;  // oldest first
  double waiting_time_ = 0.0;
  bool emitting_ = false;
  // Kept in double so a duration of whole steps emits whole counts.
  double emit_time_ = 0.0;  // seconds since play
  double emit_debt_ = 0.0;  // fractional particles carried to the next step
  std::uint32_t random_state_ = 0x9e3779b9u;
};

}  // namespace engine
