/*
 * Checks that the engine's own systems exist from the start and that systems run by slot and not
 * by order of creation. The test systems append to one list from their hooks; frame() runs a begin
 * pass over the systems and then an end pass, and the tests compare the whole list. The fixture
 * resets the engine and clears the list, so entries and systems from one test do not reach the
 * next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/frame/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_system.h"
#include "tween/tween_service.h"

namespace engine {
namespace {

std::vector<std::string> calls;

// Records its hooks under its slot's name.
template <SystemSlot Slot>
class SlotRecorder : public System {
 public:
  // Each slot value makes a distinct type, so one engine can hold several recorders side by side.
  static constexpr SystemSlot kSlot = Slot;
  void begin_frame() override { calls.push_back(name_ + " begin"); }
  void end_frame() override { calls.push_back(name_ + " end"); }

 private:
  std::string name_ = "slot " + std::to_string(static_cast<int>(Slot));
};

class SystemOrder : public testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    calls.clear();
  }
  void TearDown() override { Engine::reset(); }
};

TEST_F(SystemOrder, TheEnginesOwnSystemsExistBeforeAnyoneAsks) {
  Engine& e = Engine::get();
  // A lookup that does not create is needed here, since system<T>() would make a missing system
  // and hide the gap.
  EXPECT_NE(e.find_system<SceneManager>(), nullptr);
  EXPECT_NE(e.find_system<Input>(), nullptr);
  EXPECT_NE(e.find_system<UiSystem>(), nullptr);
  EXPECT_NE(e.find_system<PhysicsWorld>(), nullptr);
  EXPECT_NE(e.find_system<AudioSystem>(), nullptr);
  EXPECT_NE(e.find_system<tween::TweenService>(), nullptr);
}

TEST_F(SystemOrder, ASystemRunsAtItsSlotWhoeverMadeItFirst) {
  Engine& e = Engine::get();
  // Made in an order that differs from the slots on purpose. The end pass also runs in ascending
  // slot order, not in reverse.
  e.system<SlotRecorder<SystemSlot::renderer>>();
  e.system<SlotRecorder<SystemSlot::scenes>>();
  e.system<SlotRecorder<SystemSlot::ui>>();
  e.frame(1.0 / 60.0);
  const std::vector<std::string> expected{"slot 0 begin", "slot 2 begin", "slot 6 begin",
                                          "slot 0 end",   "slot 2 end",   "slot 6 end"};
  EXPECT_EQ(calls, expected);
}

// Makes a system of an earlier slot from its own begin_frame hook.
class LateMaker : public System {
 public:
  static constexpr SystemSlot kSlot = SystemSlot::renderer;
  void begin_frame() override {
    calls.push_back("maker begin");
    // Slot 0 lies before the running system, so its turn in this begin pass is already over.
    Engine::get().system<SlotRecorder<SystemSlot::scenes>>();
  }
};

TEST_F(SystemOrder, ASystemMadeDuringAPassJoinsFromTheNextPass) {
  Engine& e = Engine::get();
  e.system<LateMaker>();
  e.frame(1.0 / 60.0);
  // The new system misses the begin pass that made it but takes part in the same frame's end pass.
  // The maker has no end hook and so adds no second entry.
  const std::vector<std::string> expected{"maker begin", "slot 0 end"};
  EXPECT_EQ(calls, expected);
}

}  // namespace
}  // namespace engine
