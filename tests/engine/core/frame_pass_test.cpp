// The frame passes keep creation order while components switch on and off,
// appear and go in the middle of a pass.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "tests/engine/core/test_recorder.h"

namespace busway_test {
namespace {

using engine::GameObject;
using Calls = std::vector<std::string>;

constexpr double kFrame = 1.0 / 60.0;

class FramePassTest : public EngineTest {
 protected:
  // Three started recorders a, b, c on one object, in that creation order.
  void SetUp() override {
    EngineTest::SetUp();
    GameObject& object = scene().create_object("Object");
    a = &add_recorder(object, "a");
    b = &add_recorder(object, "b");
    c = &add_recorder(object, "c");
    game().frame(kFrame);
    calls().clear();
  }
  TestRecorder* a = nullptr;
  TestRecorder* b = nullptr;
  TestRecorder* c = nullptr;
};

TEST_F(FramePassTest, ComponentReEnabledDuringAPassIsMetThereOnlyWhenItComesLater) {
  a->set_enabled(false);
  c->set_enabled(false);
  game().frame(kFrame);
  b->actions["update"] = [this](TestRecorder&) {
    a->set_enabled(true);
    c->set_enabled(true);
  };
  calls().clear();
  game().frame(kFrame);
  EXPECT_EQ(TestRecorder::labels_of("update"), (Calls{"b", "c"}));
  EXPECT_EQ(TestRecorder::labels_of("late_update"), (Calls{"a", "b", "c"}));
}

TEST_F(FramePassTest, ComponentDisabledDuringAPassIsSkippedAndComesBackInItsPlace) {
  a->actions["update"] = [this](TestRecorder&) { b->set_enabled(false); };
  game().frame(kFrame);
  EXPECT_EQ(TestRecorder::labels_of("update"), (Calls{"a", "c"}));
  a->actions.clear();
  game().frame(kFrame);
  b->set_enabled(true);
  calls().clear();
  game().frame(kFrame);
  EXPECT_EQ(TestRecorder::labels_of("update"), (Calls{"a", "b", "c"}));
  EXPECT_EQ(TestRecorder::labels_of("start"), Calls{});
}

TEST_F(FramePassTest, ComponentsEnabledByAStartAreStartedInCreationOrderFromThere) {
  GameObject& object = scene().create_object("Late");
  TestRecorder& x = add_recorder(object, "x", false);
  TestRecorder& d = add_recorder(object, "d");
  TestRecorder& e = add_recorder(object, "e", false);
  // d switches on e, made after it, and x, made before it: x waits for the next start pass.
  d.actions["start"] = [&e, &x](TestRecorder&) {
    e.set_enabled(true);
    x.set_enabled(true);
  };
  game().frame(kFrame);
  EXPECT_EQ(TestRecorder::labels_of("start"), (Calls{"d", "e", "x"}));
  EXPECT_EQ(TestRecorder::labels_of("update"), (Calls{"a", "b", "c", "x", "d", "e"}));
}

TEST_F(FramePassTest, ComponentDestroyedMidFrameLeavesThePassesAtTheEndOfIt) {
  b->actions["update"] = [this](TestRecorder&) { engine::destroy(c->game_object()); };
  game().frame(kFrame);
  EXPECT_EQ(TestRecorder::labels_of("late_update"), (Calls{"a", "b", "c"}));  // gone at the end
  GameObject& fresh = scene().create_object("Fresh");
  add_recorder(fresh, "f");
  calls().clear();
  game().frames(2, kFrame);
  EXPECT_EQ(TestRecorder::labels_of("update"), (Calls{"f", "f"}));
}

// A component that leaves every per-frame hook alone still starts and goes.
class Quiet : public engine::Component {
 public:
  int starts = 0;
  void start() override { ++starts; }
};

TEST_F(FramePassTest, ComponentWithoutFrameHooksIsStartedAndDoesNotDisturbTheOthers) {
  GameObject& object = scene().create_object("Quiet");
  Quiet& quiet = object.add_component<Quiet>();
  add_recorder(object, "q");
  game().frames(3, kFrame);
  EXPECT_EQ(quiet.starts, 1);
  EXPECT_EQ(TestRecorder::labels_of("update"),
            (Calls{"a", "b", "c", "q", "a", "b", "c", "q", "a", "b", "c", "q"}));
}

}  // namespace
}  // namespace busway_test
