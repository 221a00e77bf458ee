// Component lifecycle: creation, activation, per-frame hooks, queued destruction.
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/time/clock.h"
#include "tests/engine/core/test_recorder.h"

namespace busway_test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Scene;
using Calls = std::vector<std::string>;

// Shorter than the 0.02 s fixed step, so whether a frame runs a fixed update depends on the time
// carried over from earlier ones. From a fresh start the first frame has none and the second has
// one.
constexpr double kFrame = 1.0 / 60.0;

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, BuiltSceneIsCreatedAndActivatedInOrderWhenItBecomesActive) {
  auto built = std::make_unique<Scene>("Built", 3);
  GameObject& root = built->create_object("Root");
  add_recorder(root, "root1");
  add_recorder(root, "root2");
  add_recorder(built->create_object("Child", &root), "child");
  GameObject& hidden = built->create_object("Hidden", &root);
  hidden.set_active(false);
  add_recorder(hidden, "hidden");
  add_recorder(built->create_object("Second"), "second");
  EXPECT_TRUE(calls().empty()) << "nothing runs while a scene is being built";

  game().replace_scene(std::move(built));
  // Each component is enabled right after its own awake and before the next one wakes, so an awake
  // cannot count on later components being ready. The walk goes down into children before the next
  // root, and the inactive object is passed over.
  EXPECT_EQ(calls(), (Calls{"root1.awake", "root1.on_enable", "root2.awake", "root2.on_enable",
                            "child.awake", "child.on_enable", "second.awake", "second.on_enable"}));

  calls().clear();
  game().frame(kFrame);  // 1/60 s: not yet a fixed step
  // A pass covers the whole scene before the next begins: the last start comes before the first
  // update, and the last update before the first late_update.
  EXPECT_EQ(calls(),
            (Calls{"root1.start", "root2.start", "child.start", "second.start", "root1.update",
                   "root2.update", "child.update", "second.update", "root1.late_update",
                   "root2.late_update", "child.late_update", "second.late_update"}));

  calls().clear();
  game().frame(kFrame);  // 2/60 s: one fixed step, and start never again
  EXPECT_EQ(calls(), (Calls{"root1.fixed_update", "root2.fixed_update", "child.fixed_update",
                            "second.fixed_update", "root1.update", "root2.update", "child.update",
                            "second.update", "root1.late_update", "root2.late_update",
                            "child.late_update", "second.late_update"}));
}

TEST_F(LifecycleTest, ActivatingAParentActivatesOnlyItsActiveChildren) {
  GameObject& root = scene().create_object("Root");
  GameObject& child = scene().create_object("Child", &root);
  GameObject& grand = scene().create_object("Grand", &child);
  GameObject& off = scene().create_object("Off", &root);
  off.set_active(false);
  add_recorder(root, "root");
  add_recorder(child, "child");
  add_recorder(grand, "grand");
  add_recorder(off, "off");
  // A component added to an active object wakes at once, so this order is that of the add_recorder
  // calls above. The one on the inactive object gets nothing yet.
  EXPECT_EQ(calls(), (Calls{"root.awake", "root.on_enable", "child.awake", "child.on_enable",
                            "grand.awake", "grand.on_enable"}));

  calls().clear();
  root.set_active(false);
  EXPECT_EQ(calls(), (Calls{"root.on_disable", "child.on_disable", "grand.on_disable"}));
  // Switching off a parent leaves the child's own flag alone. That flag decides whether the child
  // comes back with the parent.
  EXPECT_TRUE(child.active_self());
  EXPECT_FALSE(child.active_in_hierarchy());
  EXPECT_FALSE(grand.active_in_hierarchy());

  calls().clear();
  off.set_active(true);  // its parent is still inactive
  EXPECT_TRUE(calls().empty());
  EXPECT_FALSE(off.active_in_hierarchy());

  // The object switched on while its parent was off has its first awake here. The other three were
  // awake before and get on_enable alone.
  root.set_active(true);
  EXPECT_EQ(calls(), (Calls{"root.on_enable", "child.on_enable", "grand.on_enable", "off.awake",
                            "off.on_enable"}))
      << "created once only, children activated in order";

  calls().clear();
  child.set_active(false);
  EXPECT_EQ(calls(), (Calls{"child.on_disable", "grand.on_disable"}));
  EXPECT_TRUE(root.active_in_hierarchy());
  EXPECT_TRUE(off.active_in_hierarchy());
}

TEST_F(LifecycleTest, ComponentOnAnInactiveObjectWaitsUntilTheObjectIsActive) {
  GameObject& object = scene().create_object("Object");
  object.set_active(false);
  add_recorder(object, "late");
  game().frames(3);
  EXPECT_TRUE(calls().empty());

  object.set_active(true);
  game().frame(kFrame);
  // Awake and on_enable come from set_active itself, start and update from the single frame after
  // it.
  EXPECT_EQ(TestRecorder::labels_of("awake"), Calls{"late"});
  EXPECT_EQ(TestRecorder::labels_of("on_enable"), Calls{"late"});
  EXPECT_EQ(TestRecorder::labels_of("start"), Calls{"late"});
  EXPECT_EQ(TestRecorder::labels_of("update"), Calls{"late"});
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNeitherActivatedNorUpdated) {
  GameObject& object = scene().create_object("Object");
  TestRecorder& r = add_recorder(object, "r", false);
  game().frames(3);
  // Awake needs only an active object, while on_enable also needs the component's own flag. Start
  // waits for that flag too, since three frames have passed without one.
  EXPECT_EQ(calls(), Calls{"r.awake"});
  EXPECT_FALSE(r.is_active_and_enabled());

  calls().clear();
  r.set_enabled(true);
  EXPECT_EQ(calls(), Calls{"r.on_enable"});
  game().frame(kFrame);
  // The three frames before left 0.01 s over, so this one reaches a fixed step, and start has to
  // run ahead of it.
  EXPECT_EQ(calls(),
            (Calls{"r.on_enable", "r.start", "r.fixed_update", "r.update", "r.late_update"}));

  calls().clear();
  r.set_enabled(false);
  game().frames(3);
  EXPECT_EQ(calls(), Calls{"r.on_disable"});
}

TEST_F(LifecycleTest, ComponentAddedDuringAFrameStartsOnTheNextOne) {
  GameObject& object = scene().create_object("Object");
  TestRecorder& a = add_recorder(object, "a");
  game().frame(kFrame);
  a.actions["update"] = [](TestRecorder& self) {
    self.actions.erase("update");  // add it once
    add_recorder(*self.game_object(), "b");
  };

  calls().clear();
  game().frame(kFrame);
  // The new component wakes and is enabled inside the update that adds it, but stays out of update
  // and late_update for the rest of this frame because it has not started.
  EXPECT_EQ(calls(),
            (Calls{"a.fixed_update", "a.update", "b.awake", "b.on_enable", "a.late_update"}));

  calls().clear();
  game().frame(kFrame);
  // Its start comes first in the frame, ahead of the fixed updates, so no per-frame hook runs on a
  // component that has not started.
  EXPECT_EQ(calls(), (Calls{"b.start", "a.fixed_update", "b.fixed_update", "a.update", "b.update",
                            "a.late_update", "b.late_update"}));
}

TEST_F(LifecycleTest, ComponentEnabledDuringAPassIsUpdatedInThatPassWhenItComesLater) {
  GameObject& object = scene().create_object("Object");
  TestRecorder& a = add_recorder(object, "a");
  TestRecorder& b = add_recorder(object, "b");
  add_recorder(object, "c");
  game().frame(kFrame);
  b.set_enabled(false);
  game().frame(kFrame);
  // Once only; erasing the action from inside would free it while it runs.
  a.actions["update"] = [&b, done = false](TestRecorder&) mutable {
    // std::exchange returns the old value, false on the first call and true afterwards. The flag
    // lives in the lambda, which is why the lambda is mutable.
    if (std::exchange(done, true)) return;
    b.set_enabled(true);
  };

  calls().clear();
  game().frame(kFrame);
  // Enabled during a's update, b has missed the fixed pass but still lies ahead in the update
  // pass. It gets no second start, having started in the first frame.
  EXPECT_EQ(calls(),
            (Calls{"a.fixed_update", "c.fixed_update", "a.update", "b.on_enable", "b.update",
                   "c.update", "a.late_update", "b.late_update", "c.late_update"}));
}

TEST_F(LifecycleTest, ComponentEnabledByAnEarlierSiblingIsStillCreatedBeforeItIsActivated) {
  // Built apart from the running scene, so both components are in place before either wakes. In
  // the active scene the first would wake as it was added, before the second existed.
  auto built = std::make_unique<Scene>("Built", 0);
  GameObject& object = built->create_object("Object");
  TestRecorder& first = add_recorder(object, "first");
  TestRecorder& second = add_recorder(object, "second", false);
  // Enabling a component that has not woken yet must not call on_enable at once. It sets the flag,
  // and the activation walk then gives it awake and on_enable in that order.
  first.actions["awake"] = [&second](TestRecorder&) { second.set_enabled(true); };
  game().replace_scene(std::move(built));
  EXPECT_EQ(calls(), (Calls{"first.awake", "first.on_enable", "second.awake", "second.on_enable"}));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndSkipsComponentsNeverCreated) {
  GameObject& victim = scene().create_object("Victim");
  GameObject& kid = scene().create_object("Kid", &victim);
  GameObject& asleep = scene().create_object("Asleep", &victim);
  asleep.set_active(false);
  TestRecorder& v = add_recorder(victim, "v");
  add_recorder(kid, "k");
  add_recorder(asleep, "s");
  TestRecorder& w = add_recorder(scene().create_object("Watcher"), "w");
  // A Ref turns false once its target is destroyed, so after the frame the test asks these and not
  // the plain references.
  Ref<GameObject> victim_ref(&victim);
  Ref<GameObject> kid_ref(&kid);
  Ref<TestRecorder> v_ref(&v);
  game().frame(kFrame);

  bool queued_seen = false;
  w.actions["update"] = [&](TestRecorder&) { engine::destroy(&victim); };
  w.actions["late_update"] = [&](TestRecorder&) {
    // Still a working object until the end of the frame.
    queued_seen = victim_ref && v_ref && victim.destroy_queued() && !victim.destroyed() &&
                  scene().find("Victim") == &victim;
  };
  calls().clear();
  game().frame(kFrame);
  EXPECT_TRUE(queued_seen);
  // Teardown comes after the last late_update. Disabling goes from parent to child and destroying
  // from child to parent, so a child's on_destroy runs while its parent has not yet had its own.
  // The sleeping object's component never woke, so it gets neither call.
  EXPECT_EQ(calls(),
            (Calls{"v.fixed_update", "k.fixed_update", "w.fixed_update", "v.update", "k.update",
                   "w.update", "v.late_update", "k.late_update", "w.late_update", "v.on_disable",
                   "k.on_disable", "k.on_destroy", "v.on_destroy"}));

  EXPECT_FALSE(victim_ref);
  EXPECT_FALSE(kid_ref);
  EXPECT_FALSE(v_ref);
  EXPECT_EQ(v_ref.get(), nullptr);
  EXPECT_EQ(scene().find_any("Victim"), nullptr);
  EXPECT_EQ(scene().find_any("Kid"), nullptr);
  EXPECT_EQ(scene().find_any("Asleep"), nullptr);
  ASSERT_EQ(scene().objects().size(), 1u);

  // The update action would call destroy on the victim again, and that object is gone by now.
  w.actions.clear();
  calls().clear();
  game().frame(kFrame);
  EXPECT_EQ(calls(), (Calls{"w.fixed_update", "w.update", "w.late_update"}));
}

TEST_F(LifecycleTest, DestroyedChildIsNotActivatedAgainWhenItLeavesItsParent) {
  GameObject& parent = scene().create_object("Parent");
  GameObject& child = scene().create_object("Child", &parent);
  add_recorder(child, "c");
  game().frame(kFrame);
  calls().clear();

  engine::destroy(&child);
  game().frame(kFrame);
  // Nothing may follow on_destroy. Leaving a parent can change whether an object is active, and
  // here that must not enable the component once more.
  EXPECT_EQ(calls(),
            (Calls{"c.fixed_update", "c.update", "c.late_update", "c.on_disable", "c.on_destroy"}));
  EXPECT_EQ(parent.transform().child_count(), 0);
  EXPECT_EQ(scene().find_any("Child"), nullptr);
}

TEST_F(LifecycleTest, ObjectDestroyedBeforeItWasEverActiveGetsNoCallbacks) {
  GameObject& object = scene().create_object("Object");
  object.set_active(false);
  add_recorder(object, "never");
  // Destruction is queued for an inactive object too. It leaves the scene without on_destroy,
  // since there was no awake to match.
  engine::destroy(&object);
  game().frames(2);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(scene().find_any("Object"), nullptr);
}

TEST_F(LifecycleTest, RemovedComponentKeepsWorkingUntilTheEndOfTheFrame) {
  GameObject& object = scene().create_object("Object");
  add_recorder(object, "a");
  TestRecorder& b = add_recorder(object, "b");
  // Shares ownership so that b can still be read after its removal, in the alive() and
  // game_object() checks below.
  std::shared_ptr<engine::Component> keep = b.shared_from_this();
  Ref<TestRecorder> b_ref(&b);
  game().frame(kFrame);

  calls().clear();
  engine::destroy(&b);
  // The removal is only queued so far, so queries still return the component.
  EXPECT_EQ(object.get_components<TestRecorder>().size(), 2u);
  game().frame(kFrame);
  EXPECT_EQ(calls(), (Calls{"a.fixed_update", "b.fixed_update", "a.update", "b.update",
                            "a.late_update", "b.late_update", "b.on_disable", "b.on_destroy"}));
  EXPECT_EQ(object.get_components<TestRecorder>().size(), 1u);
  // False although the shared pointer still holds the memory: a Ref follows whether the component
  // is alive, not whether its storage exists.
  EXPECT_FALSE(b_ref);
  EXPECT_FALSE(b.alive());
  EXPECT_EQ(b.game_object(), nullptr);

  calls().clear();
  game().frame(kFrame);
  EXPECT_EQ(calls(), (Calls{"a.fixed_update", "a.update", "a.late_update"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDeactivates) {
  GameObject& closed = scene().create_object("Closed");
  closed.set_active(false);
  GameObject& item = scene().create_object("Item");
  add_recorder(item, "i");
  calls().clear();

  // Reparenting takes effect at once, with no frame in between. The item's own flag stays on, so
  // moving it back to the root is enough to enable it again.
  item.transform().set_parent(&closed.transform());
  EXPECT_EQ(calls(), Calls{"i.on_disable"});
  EXPECT_FALSE(item.active_in_hierarchy());
  item.transform().set_parent(nullptr);
  // The list was not cleared after the first move, so it holds both calls.
  EXPECT_EQ(calls(), (Calls{"i.on_disable", "i.on_enable"}));
  EXPECT_TRUE(item.active_in_hierarchy());
}

TEST_F(LifecycleTest, FixedUpdatesRunAtTheFixedStepAndSeeItAsTheFrameTime) {
  TestRecorder& r = add_recorder(scene().create_object("Object"), "r");
  game().frames(60);
  EXPECT_EQ(TestRecorder::labels_of("fixed_update").size(), 50u) << "50 steps of 0.02 s in 1 s";
  // Within a fixed update the delta reads 0.02 s. Once the frame is over it reads the frame's own
  // 1/60 s again.
  EXPECT_FLOAT_EQ(r.fixed_delta_seen, 0.02f);
  EXPECT_FLOAT_EQ(engine::Time::delta_time(), static_cast<float>(kFrame));
}

TEST_F(LifecycleTest, StaticInstanceKeepsItsDataAfterItsSceneIsGone) {
  GameObject& object = scene().create_object("Holder");
  auto recorder = std::make_shared<TestRecorder>();
  // The fields are filled before attach, because attaching to an active object wakes the component
  // at once and the recorded calls carry its label.
  recorder->label = "held";
  recorder->count = 7;
  recorder->register_instance = true;
  object.attach(recorder);
  // Drops the test's own share, so it cannot be what keeps the component's data around after the
  // scene is replaced.
  recorder.reset();
  ASSERT_TRUE(TestRecorder::instance);
  EXPECT_TRUE(TestRecorder::instance->alive());

  game().replace_scene(std::make_unique<Scene>("Next", 1));
  ASSERT_TRUE(TestRecorder::instance) << "the class-level field is never cleared";
  // What remains is plain data: no longer alive and with no object, but with its fields still
  // readable.
  EXPECT_FALSE(TestRecorder::instance->alive());
  EXPECT_EQ(TestRecorder::instance->game_object(), nullptr);
  EXPECT_EQ(TestRecorder::instance->count, 7);
  EXPECT_EQ(TestRecorder::instance->label, "held");
  EXPECT_EQ(calls(), (Calls{"held.awake", "held.on_enable", "held.on_disable", "held.on_destroy"}));
}

}  // namespace
}  // namespace busway_test
