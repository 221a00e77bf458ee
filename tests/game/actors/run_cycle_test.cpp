/*
 * Walks the same half second twice, with drawing on and off, and compares the results: the
 * stride's phase advances either way, but limbs are rotated only when drawn.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/application.h"
#include "engine/frame/engine.h"
#include "game/actors/RunCycle.h"

namespace {

using engine::Engine;
using engine::GameObject;

constexpr double kFrame = 1.0 / 60.0;

// Plain copies, since the second walk resets the engine and with it the first walker.
struct Walk {
  float phase;
  glm::quat left_leg;
};

// A passenger walking a metre a second for half a second, drawn or not.
Walk walk_half_a_second(bool drawing) {
  Engine::reset();
  GameObject& walker = Engine::get().scene().create_object("Walker");
  for (const char* limb : {"LegL", "LegR", "ArmL", "ArmR"})
    Engine::get().scene().create_object(limb, &walker);
  const RunCycle& cycle = walker.add_component<RunCycle>();
  engine::Application::set_drawing(drawing);
  for (int i = 1; i <= 30; ++i) {
    // Moves the walker before the frame runs, so the cycle sees 1/60 of a metre each time.
    walker.transform().set_position({0.0f, 0.0f, static_cast<float>(i * kFrame)});
    Engine::get().frame(kFrame);
  }
  // The switch is global, so it is put back for whatever runs next.
  engine::Application::set_drawing(true);
  return {cycle.phase(), walker.transform().find("LegL")->local_rotation()};
}

TEST(RunCycle, KeepsItsPaceUndrawnAndSwingsTheLimbsOnlyWhenDrawn) {
  const Walk drawn = walk_half_a_second(true);
  const Walk undrawn = walk_half_a_second(false);
  EXPECT_GT(drawn.phase, 0.0f);
  // Exact equality holds because both walks take identical steps.
  EXPECT_EQ(undrawn.phase, drawn.phase) << "the stride goes on while nobody looks";
  EXPECT_GT(glm::angle(drawn.left_leg), glm::radians(1.0f)) << "a drawn leg swings";
  EXPECT_EQ(undrawn.left_leg, glm::quat(1, 0, 0, 0)) << "an undrawn leg is left alone";
}

}  // namespace
