/*
 * Drives particle emitters by hand with simulate() or through engine frames, then checks how many
 * particles live, how old they are and how they move. The fixture resets the engine around each
 * test, and make() adds an emitter to the current scene with a rate of 10 a second and a lifetime
 * of 2 s, so expected counts are time multiplied by rate. The last two tests run one emitter that
 * is read every frame beside one read only at the end, and ask for exactly equal particles.
 */
#include "engine/render/particle_emitter.h"

#include <gtest/gtest.h>

#include "engine/frame/application.h"
#include "engine/frame/engine.h"
#include "engine/time/clock.h"

namespace engine {
namespace {

class ParticleEmitterTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::reset(); }
  void TearDown() override { Engine::reset(); }

  // Overwrites object_ on every call, so a test with two emitters must copy the pointer in
  // between. The fixed rate and lifetime keep about 10 x 2 = 20 particles alive at most.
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
  // One particle is due in each 0.1 s step, the first at the end of step one, which leaves it 0.9
  // s old after the loop.
  for (int i = 0; i < 10; ++i) e.simulate(0.1f);
  EXPECT_EQ(e.particle_count(), 10);
  e.stop();
  // The first particle reaches 0.9 + 1.15 = 2.05 s and dies; the second reaches 1.95 s and stays.
  e.simulate(1.15f);  // only the first, 0.9 s old at the stop, is past its 2 s
  EXPECT_EQ(e.particle_count(), 9);
  // Particles already out keep ageing after stop(), so the emitter counts as playing until the
  // last one is gone.
  e.simulate(2.0f);
  EXPECT_EQ(e.particle_count(), 0);
  EXPECT_FALSE(e.is_playing());
}

TEST_F(ParticleEmitterTest, RunsInUpdateOnScaledTime) {
  auto& e = make(ParticleKind::smoke);
  // 1.05 s makes 10.5 particles due, halfway between two counts, so rounding in the frame times
  // cannot change the result.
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
  // Runs for 1 s, twice the duration: 0.5 s x 10 gives 5 particles, and all are still younger than
  // 2 s.
  for (int i = 0; i < 10; ++i) e.simulate(0.1f);
  EXPECT_EQ(e.particle_count(), 5);
  EXPECT_FALSE(e.is_emitting());
}

TEST_F(ParticleEmitterTest, OneShotRunByFramesStopsAtItsDuration) {
  auto& e = make(ParticleKind::spray);
  e.looping = false;
  e.duration = 0.5f;
  e.play();
  Engine::get().frames(45);  // 0.75 s
  EXPECT_FALSE(e.is_emitting());
  EXPECT_EQ(e.particle_count(), 5);
}

TEST_F(ParticleEmitterTest, UndrawnMakesNoParticlesButAOneShotStillEnds) {
  auto& e = make(ParticleKind::spray);
  e.looping = false;
  e.duration = 0.5f;
  e.play();
  Application::set_drawing(false);
  Engine::get().frames(24);  // 0.4 s
  // Read at 0.4 s, before the 0.5 s duration is over, but checked only after drawing is back on,
  // since that switch belongs to Application and not to this emitter.
  const bool emitting_before_its_end = e.is_emitting();
  Engine::get().frames(21);  // 0.75 s
  Application::set_drawing(true);
  EXPECT_TRUE(emitting_before_its_end);
  EXPECT_FALSE(e.is_emitting());
  EXPECT_EQ(e.particle_count(), 0);
}

TEST_F(ParticleEmitterTest, RestartingTheObjectClearsAndPlaysAgain) {
  auto& e = make(ParticleKind::sparkle);
  // A single long step must emit everything due within it, here 0.5 x 10 = 5.
  e.simulate(0.5f);
  ASSERT_EQ(e.particle_count(), 5);
  object_->set_active(false);
  EXPECT_EQ(e.particle_count(), 0);
  EXPECT_FALSE(e.is_emitting());
  object_->set_active(true);
  EXPECT_TRUE(e.is_emitting());
  e.max_particles = 3;
  // Ten particles are due in this second, but the cap of 3 holds.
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
    // emit(1) adds a particle regardless of the rate, and stop() then keeps the rate from adding
    // others during the simulated second.
    e.emit(1);
    e.stop();
    e.simulate(1.0f);
    ASSERT_EQ(e.particle_count(), 1);
    const Particle& p = e.particles()[0];
    // Comparing with == also checks the false cases: spray and sparkle must neither rise nor grow.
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
  // At full speed, an x part above 0.9 of it means a direction within about 26 degrees of +X.
  for (const Particle& p : e.particles()) EXPECT_GT(p.velocity.x, 0.9f * e.speed);
}

// Particles read only now and then (a renderer that draws every few frames, or never) are
// the very ones read every frame, born where the emitter stood in their own frame.
TEST_F(ParticleEmitterTest, ReadingLateGivesTheParticlesOfEveryFrame) {
  for (ParticleKind kind : {ParticleKind::sparkle, ParticleKind::spray, ParticleKind::smoke}) {
    Engine::reset();
    auto& every_frame = make(kind);
    GameObject* watched = object_;
    auto& late = make(kind);
    GameObject* unwatched = object_;
    // 90 frames are 1.5 s, less than the 2 s lifetime, so every birth position is still there to
    // compare.
    for (int frame = 0; frame < 90; ++frame) {
      for (GameObject* o : {watched, unwatched})
        o->transform().set_position({0.1f * frame, 0.0f, 0.0f});
      Engine::get().frame(1.0f / 60.0f);
      // The result is dropped because the read itself is the point: it makes this emitter do its
      // work frame by frame.
      every_frame.particle_count();
    }
    ASSERT_EQ(late.particle_count(), every_frame.particle_count());
    for (int i = 0; i < late.particle_count(); ++i) {
      EXPECT_EQ(late.particles()[i].position, every_frame.particles()[i].position);
      EXPECT_EQ(late.particles()[i].age, every_frame.particles()[i].age);
    }
  }
}

// A run that never reads keeps about one lifetime of work: the particles are the living ones.
TEST_F(ParticleEmitterTest, UnreadForManyLifetimesHoldsTheLivingOfEveryFrame) {
  auto& every_frame = make(ParticleKind::sparkle);
  auto& unread = make(ParticleKind::sparkle);
  for (int frame = 0; frame < 60 * 20; ++frame) {  // ten lifetimes
    Engine::get().frame(1.0f / 60.0f);
    every_frame.particle_count();
  }
  // Keeps the comparison below from passing on two empty emitters; 19 leaves room for one particle
  // at the edge of its lifetime.
  ASSERT_GE(unread.particle_count(), 19);  // about 10 a second for 2 s
  ASSERT_EQ(unread.particle_count(), every_frame.particle_count());
  for (int i = 0; i < unread.particle_count(); ++i)
    EXPECT_EQ(unread.particles()[i].age, every_frame.particles()[i].age);
  EXPECT_TRUE(unread.is_emitting());
}

}  // namespace
}  // namespace engine
