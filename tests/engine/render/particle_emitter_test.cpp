#include "engine/render/particle_emitter.h"

#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "engine/time/clock.h"

namespace engine {
namespace {

class ParticleEmitterTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::reset(); }
  void TearDown() override { Engine::reset(); }

  ParticleEmitter& make(ParticleKind kind) {
    object_ = &Engine::get().scene().create_object("fx");
    auto& e = object_->add_component<ParticleEmitter>();
    e.kind = kind;
    e.rate = 10.0f;
    e.lifetime = 2.0f;
    return e;
  }
  GameObject* object_ = nullptr;
};

TEST_F(ParticleEmitterTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
  auto& e = make(ParticleKind::sparkle);
  for (int i = 0; i < 10; ++i) e.simulate(0.1f);
  EXPECT_EQ(e.particle_count(), 10);
  e.stop();
  e.simulate(1.15f);  // only the first, 0.9 s old at the stop, is past its 2 s
  EXPECT_EQ(e.particle_count(), 9);
  e.simulate(2.0f);
  EXPECT_EQ(e.particle_count(), 0);
  EXPECT_FALSE(e.is_playing());
}

TEST_F(ParticleEmitterTest, RunsInUpdateOnScaledTime) {
  auto& e = make(ParticleKind::smoke);
  Engine::get().frames(63);  // 1.05 s at 60 frames a second
  EXPECT_EQ(e.particle_count(), 10);
  Time::set_time_scale(0.0f);
  Engine::get().frames(60);
  EXPECT_EQ(e.particle_count(), 10);
}

TEST_F(ParticleEmitterTest, OneShotEmitsForItsDurationOnly) {
  auto& e = make(ParticleKind::spray);
  e.looping = false;
  e.duration = 0.5f;
  e.play();
  for (int i = 0; i < 10; ++i) e.simulate(0.1f);
  EXPECT_EQ(e.particle_count(), 5);
  EXPECT_FALSE(e.is_emitting());
}

TEST_F(ParticleEmitterTest, RestartingTheObjectClearsAndPlaysAgain) {
  auto& e = make(ParticleKind::sparkle);
  e.simulate(0.5f);
  ASSERT_EQ(e.particle_count(), 5);
  object_->set_active(false);
  EXPECT_EQ(e.particle_count(), 0);
  EXPECT_FALSE(e.is_emitting());
  object_->set_active(true);
  EXPECT_TRUE(e.is_emitting());
  e.max_particles = 3;
  e.simulate(1.0f);
  EXPECT_EQ(e.particle_count(), 3);
}

TEST_F(ParticleEmitterTest, KindsMoveTheirOwnWay) {
  struct Case {
    ParticleKind kind;
    bool rises;
    bool grows;
  };
  for (const Case c :
       {Case{ParticleKind::smoke, true, true}, Case{ParticleKind::spray, false, false},
        Case{ParticleKind::sparkle, false, false}}) {
    Engine::reset();
    auto& e = make(c.kind);
    e.speed = 0.0f;  // motion comes from the kind alone
    e.emit(1);
    e.stop();
    e.simulate(1.0f);
    ASSERT_EQ(e.particle_count(), 1);
    const Particle& p = e.particles()[0];
    EXPECT_EQ(p.position.y > 0.0f, c.rises) << FieldCodec<ParticleKind>::to_text(c.kind);
    EXPECT_EQ(e.size_at(p) > e.size, c.grows) << FieldCodec<ParticleKind>::to_text(c.kind);
    EXPECT_LT(e.color_at(p).a, e.color.a);  // fading
  }
}

TEST_F(ParticleEmitterTest, SprayLeavesAlongForward) {
  auto& e = make(ParticleKind::spray);
  object_->transform().set_local_euler_angles({0, 90, 0});  // forward is +X
  e.spread = 10.0f;
  e.emit(20);
  for (const Particle& p : e.particles()) EXPECT_GT(p.velocity.x, 0.9f * e.speed);
}

}  // namespace
}  // namespace engine
