// The build list and scene changes: at once, at the end of a frame, or read in
// the background with a progress value and a held switch.
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/reflect/registry.h"
#include "engine/scene/content.h"
#include "engine/scene/load_scene_after.h"
#include "tests/engine/core/test_recorder.h"

namespace busway_test {
namespace {

namespace fs = std::filesystem;
using engine::SceneManager;
using Calls = std::vector<std::string>;

// One frame is shorter than a fixed step, but two reach one. So a scene's first frame runs no
// fixed_update and its second does, and the expected call lists below depend on that.
constexpr double kFrame = 1.0 / 60.0;
// Positions in the test build list, which has four entries: 0 to 3 are valid, 9 and 12 are not.
// kBroken is in the list and its file is there, so it gets past the index check and fails only
// while it is being built.
constexpr int kBasic = 0, kMenu = 1, kBroken = 2, kRoute = 3;

// Every object of a scene as one line: its place, its settings, and its components with
// every field that reads as text, so two scenes built from different files differ.
std::vector<std::string> describe(const engine::Scene& scene) {
  std::vector<std::string> lines;
  for (const auto& object : scene.objects()) {
    const engine::Transform& t = object->transform();
    // A root has no parent and reads "-", so moving an object from a parent to the root changes
    // its line.
    std::string line = object->name + " under " +
                       (t.parent() ? t.parent()->game_object().name : std::string("-")) + " " +
                       object->tag + (object->active_self() ? " on" : " off");
    // std::to_string prints six decimals: 0.5 reads 0.500000, and a difference well below a
    // millionth does not show.
    for (const glm::vec3& v : {t.local_position(), t.local_scale()})
      line += " " + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
    for (const auto& component : object->components()) {
      // typeid of the dereferenced component gives its most derived class, which is the key for
      // the lookup. A class that was never registered gives null here, reads "?" and has no fields
      // to print.
      const engine::TypeInfo* type = engine::TypeRegistry::get().find(typeid(*component));
      line += " | " + (type ? type->name : std::string("?")) + (component->enabled() ? "" : " off");
      if (!type) continue;
      for (const engine::FieldInfo& field : type->fields)
        if (auto text = field.to_text(*component)) line += " " + field.name + "=" + *text;
    }
    // Lines follow the order of scene.objects(), so comparing two descriptions also compares the
    // order in which the objects were made.
    lines.push_back(line);
  }
  return lines;
}

// Starts each test with the build list read and a scene named "Current" running. That scene has
// build index 7, which the four-entry list does not hold, so an active index of 7 shows that no
// load has switched yet.
class SceneManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The content folder outlives a test, so the old one is kept here and put back in TearDown;
    // otherwise later tests in the same process would look in the test data.
    saved_content_ = engine::content_dir();
    engine::set_content_dir(BUSWAY_TEST_DATA);
    // The list is named relative to the content folder, so this has to come after set_content_dir.
    manager().load_build_list("build.json");
    // Only loads through the manager are expected here: replace_scene below puts "Current" in
    // without adding its name, which is why tests can compare against an empty list or a single
    // name.
    manager().on_scene_loaded([this](engine::Scene& s) { loaded.push_back(s.name()); });
    // The game runs in a scene of its own to start with.
    auto current = std::make_unique<engine::Scene>("Current", 7);
    // The label becomes the prefix of the recorded calls, as in "old.update".
    add_recorder(current->create_object("Old"), "old");
    game().replace_scene(std::move(current));
    // Drops whatever setting up "Current" recorded, so a test's expected calls begin with its own
    // first action.
    calls().clear();
  }
  void TearDown() override {
    engine::set_content_dir(saved_content_);
    EngineTest::TearDown();
  }
  static SceneManager& manager() { return SceneManager::get(); }
  // Work on a worker is waited for by running frames: at most this many.
  static constexpr int kMostFrames = 1'000'000;
  // The yield gives a worker a chance to run between frames, since these frames do no waiting of
  // their own.
  static void next_frame() {
    game().frame(kFrame);
    std::this_thread::yield();
  }
  // The reading is on a worker: frames run until the prefetch has built what it read.
  static void run_until_prefetch_done() {
    // The bound turns a worker that never finishes into a failed test instead of an endless loop.
    // The ASSERT leaves only this helper, so the calling test still runs its remaining lines.
    for (int i = 0; i < kMostFrames && !manager().prefetch_done(); ++i) next_frame();
    ASSERT_TRUE(manager().prefetch_done());
  }

  std::vector<std::string> loaded;

 private:
  fs::path saved_content_;
};

TEST_F(SceneManagerTest, BuildListNamesTheScenesInOrder) {
  ASSERT_EQ(manager().scene_count(), 4);
  EXPECT_EQ(manager().scene_path(kMenu), fs::path(BUSWAY_TEST_DATA) / "scenes/menu.json");
  // The index comes from the running scene itself, not from a search of the build list, so it may
  // lie outside the list.
  EXPECT_EQ(manager().active_index(), 7);
  EXPECT_EQ(manager().active_name(), "Current");

  // A scene file is valid JSON of the wrong shape, so this checks the shape error and not a parse
  // error. ADD_FAILURE is reached only if nothing was thrown.
  try {
    manager().load_build_list("scenes/basic.json");
    ADD_FAILURE() << "a scene file is not a build list";
  } catch (const engine::SceneLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("expected {\"scenes\": [...]}"), std::string::npos);
  }
}

TEST_F(SceneManagerTest, LoadingOutsideAFrameSwitchesAtOnce) {
  EXPECT_TRUE(manager().load_scene(kMenu));
  EXPECT_EQ(manager().active_index(), kMenu);
  EXPECT_EQ(manager().active_name(), "TestMenu");
  EXPECT_EQ(loaded, Calls{"TestMenu"});
  // The old scene is fully torn down before the new one wakes. There is no "menu.start" yet,
  // because start waits for the scene's first frame.
  EXPECT_EQ(calls(), (Calls{"old.on_disable", "old.on_destroy", "menu.awake", "menu.on_enable"}));
}

TEST_F(SceneManagerTest, LoadingDuringAFrameSwitchesAtItsEnd) {
  // Gets "old.start" out of the way and brings physics time close enough that the next frame
  // includes a fixed_update.
  game().frame(kFrame);
  // The load is asked for from inside an update, while the scene's objects are being walked.
  // Switching there would destroy the component whose update is still running.
  scene().find("Old")->get_component<TestRecorder>()->actions["update"] = [](TestRecorder&) {
    SceneManager::get().load_scene(kMenu);
  };
  calls().clear();
  game().frame(kFrame);
  // "old.late_update" comes after the request and before "old.on_disable": the old scene finishes
  // its frame, and only then does the switch happen.
  EXPECT_EQ(calls(), (Calls{"old.fixed_update", "old.update", "old.late_update", "old.on_disable",
                            "old.on_destroy", "menu.awake", "menu.on_enable"}));
  EXPECT_EQ(manager().active_name(), "TestMenu");

  calls().clear();
  game().frame(kFrame);
  EXPECT_EQ(loaded, Calls{"TestMenu"});
  // Physics time starts afresh with a scene: 1/60 s is not yet a fixed step.
  EXPECT_EQ(calls(), (Calls{"menu.start", "menu.update", "menu.late_update"}));
}

TEST_F(SceneManagerTest, ABadIndexOrABrokenSceneKeepsTheCurrentScene) {
  EXPECT_FALSE(manager().load_scene(9));
  EXPECT_EQ(manager().last_error(), "no scene at build index 9");
  EXPECT_FALSE(manager().load_scene(-1));

  // The index is valid, so the failure comes from the file. The message leads from file to object
  // to field to the missing id, which is what someone fixing the scene needs.
  EXPECT_FALSE(manager().load_scene(kBroken));
  const std::string& error = manager().last_error();
  EXPECT_NE(
      error.find("broken_late.json: object 'b': TestRecorder.target: no object with id 'ghost'"),
      std::string::npos)
      << error;
  EXPECT_EQ(manager().active_name(), "Current");
  EXPECT_TRUE(loaded.empty());
  game().frame(kFrame);
  // This is the first frame of "Current", hence its start. An "old.on_disable" here would mean the
  // old scene was given up before the new one was known to be good.
  EXPECT_EQ(calls(), (Calls{"old.start", "old.update", "old.late_update"}))
      << "nothing of the broken scene was created, the current one runs on";
}

TEST_F(SceneManagerTest, BackgroundLoadHeldAtNinetyPercentUntilAllowed) {
  auto load = manager().load_scene_async(kMenu);
  // Has to be cleared before the next frame, since a load that is allowed switches on that frame.
  load->allow_scene_activation = false;
  EXPECT_EQ(load->progress(), 0.0f);
  EXPECT_FALSE(load->is_done());

  game().frame(kFrame);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  // Thirty more frames show that the hold has no time limit: only the flag ends it.
  game().frames(30, kFrame);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->is_done());
  EXPECT_EQ(manager().active_name(), "Current");
  EXPECT_TRUE(TestRecorder::labels_of("awake").empty()) << "held scene is built, not created";

  calls().clear();
  load->allow_scene_activation = true;
  game().frame(kFrame);
  EXPECT_TRUE(load->is_done());
  EXPECT_FALSE(load->failed());
  EXPECT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(manager().active_name(), "TestMenu");
  EXPECT_EQ(manager().active_index(), kMenu);
  EXPECT_EQ(calls(), (Calls{"old.fixed_update", "old.update", "old.late_update", "old.on_disable",
                            "old.on_destroy", "menu.awake", "menu.on_enable"}));
}

TEST_F(SceneManagerTest, BackgroundLoadAllowedFromTheStartSwitchesOnTheNextFrame) {
  auto load = manager().load_scene_async(kBasic);
  game().frame(kFrame);
  EXPECT_TRUE(load->is_done());
  EXPECT_EQ(manager().active_name(), "Basic");
  // The listener is checked after a second frame, so this test does not settle whether it is told
  // on the switching frame or on the one after.
  game().frame(kFrame);
  EXPECT_EQ(loaded, Calls{"Basic"});
}

TEST_F(SceneManagerTest, BrokenBackgroundLoadFailsAndTheCurrentSceneStays) {
  auto broken = manager().load_scene_async(kBroken);
  // An index outside the list fails in the call itself, with no frame needed, while the broken
  // scene fails only once a frame has tried to build it.
  auto missing = manager().load_scene_async(12);
  EXPECT_TRUE(missing->failed());
  game().frame(kFrame);
  EXPECT_TRUE(broken->failed());
  // A failed load is not done, so code that waits for a load has to look at failed() as well as
  // is_done().
  EXPECT_FALSE(broken->is_done());
  EXPECT_NE(manager().last_error().find("broken_late.json"), std::string::npos);
  game().frames(3, kFrame);
  EXPECT_EQ(manager().active_name(), "Current");
  EXPECT_TRUE(TestRecorder::labels_of("awake").empty());
}

TEST_F(SceneManagerTest, PrefetchedSceneIsTheSceneAFreshReadBuilds) {
  // Built straight from the file, past the manager, and never made current. It is the reference
  // for what the prefetch path must produce.
  const std::vector<std::string> fresh =
      describe(*engine::load_scene_file(manager().scene_path(kRoute), kRoute));
  // Guards the comparison below: two nearly empty scenes would match without proving anything.
  ASSERT_GT(fresh.size(), 10u) << "the route scene has prefab instances with overrides";

  manager().prefetch(kRoute);
  manager().prefetch(kRoute);  // asked twice, read once
  auto load = manager().load_scene_async(kRoute);
  game().frame(kFrame);
  // No frames are run to let the worker finish, so this has to hold whether or not the reading is
  // complete when the load is asked for.
  ASSERT_TRUE(load->is_done()) << "a prefetched scene switches on the same frame as any other";
  EXPECT_EQ(manager().active_index(), kRoute);
  EXPECT_EQ(describe(scene()), fresh);
}

// Notes each scene the systems are asked to get ready for.
struct ReadyingRecorder : engine::System {
  static constexpr engine::SystemSlot kSlot = engine::SystemSlot::renderer;
  // Keeps the name rather than the scene, as a load later takes the built scene over.
  void prepare_for(engine::Scene& scene) override { readied.push_back(scene.name()); }
  Calls readied;
};

TEST_F(SceneManagerTest, PrefetchBuildsTheSceneAheadAndItsLoadOnlySwitches) {
  const std::vector<std::string> fresh =
      describe(*engine::load_scene_file(manager().scene_path(kRoute), kRoute));
  // Fetched before the prefetch, so the system is already there when the built scene is handed
  // round.
  auto& systems = game().system<ReadyingRecorder>();
  manager().prefetch(kRoute);
  run_until_prefetch_done();
  EXPECT_EQ(manager().active_name(), "Current");
  EXPECT_TRUE(TestRecorder::labels_of("awake").empty()) << "built ahead, not created";
  // The plan is freed on a worker first: the systems' preparations never add up with it.
  for (int i = 0; i < kMostFrames && systems.readied.empty(); ++i) next_frame();
  EXPECT_EQ(systems.readied, Calls{"Route"});

  auto load = manager().load_scene_async(kRoute);
  EXPECT_EQ(load->progress(), 0.0f) << "reaches 0.9 on the next frame, as any load";
  game().frame(kFrame);
  ASSERT_TRUE(load->is_done());
  EXPECT_EQ(manager().active_index(), kRoute);
  EXPECT_EQ(describe(scene()), fresh);
  // A built scene serves one load; a second load of the same index would start without it.
  EXPECT_FALSE(manager().prefetch_done()) << "the load took the built scene";
  game().frames(3, kFrame);
  EXPECT_EQ(systems.readied, Calls{"Route"}) << "once per built scene";
}

TEST_F(SceneManagerTest, SceneThatFailsToBuildAheadFailsOnlyWhenLoaded) {
  auto& systems = game().system<ReadyingRecorder>();
  manager().prefetch(kBroken);
  run_until_prefetch_done();
  EXPECT_TRUE(manager().last_error().empty()) << "nobody has asked for it yet";

  auto load = manager().load_scene_async(kBroken);
  game().frame(kFrame);
  EXPECT_TRUE(load->failed());
  EXPECT_TRUE(systems.readied.empty()) << "nothing was built to get ready for";
  // A copy, because the direct load on the next line sets the error anew and the two texts are
  // then compared.
  const std::string ahead = manager().last_error();
  EXPECT_FALSE(manager().load_scene(kBroken));
  EXPECT_EQ(ahead, manager().last_error());
  EXPECT_EQ(manager().active_name(), "Current");
}

TEST_F(SceneManagerTest, PrefetchOfAnotherSceneNeverStandsInForTheOneLoaded) {
  // The player picked one mode, then went back and picked another.
  manager().prefetch(kRoute);
  // Only the latest prefetch is kept: asking for the menu drops the route.
  manager().prefetch(kMenu);
  // Matches neither prefetch. It must build its own scene and leave the waiting menu prefetch
  // alone.
  auto basic = manager().load_scene_async(kBasic);
  game().frame(kFrame);
  ASSERT_TRUE(basic->is_done());
  EXPECT_EQ(manager().active_name(), "Basic");

  auto menu = manager().load_scene_async(kMenu);  // the prefetch still waiting
  game().frame(kFrame);
  ASSERT_TRUE(menu->is_done());
  EXPECT_EQ(manager().active_name(), "TestMenu");
  auto route = manager().load_scene_async(kRoute);  // its prefetch was dropped: read afresh
  game().frame(kFrame);
  ASSERT_TRUE(route->is_done());
  EXPECT_EQ(describe(scene()),
            describe(*engine::load_scene_file(manager().scene_path(kRoute), kRoute)));

  manager().prefetch(-1);
  manager().prefetch(12);
  EXPECT_TRUE(manager().load_scene_async(12)->failed()) << "a bad index is the load's to report";
}

TEST_F(SceneManagerTest, PrefetchForOneChoiceNeverStandsInForAnother) {
  // The player picked a level, went back and picked another of the same scene.
  manager().set_build_list({fs::path(BUSWAY_TEST_DATA) / "scenes/choices.json"});
  // Each alternative's root carries a recorder; what stands in for one carries nothing.
  const auto alternatives_made = [] {
    // Looks at the children of "Levels" in order, so the result names which alternatives were
    // really built: level 0 is "A", 1 is "B" and 2 is "C".
    std::vector<std::string> names;
    for (const engine::Transform* child : scene().find_any("Levels")->transform().children())
      if (child->game_object().get_component<TestRecorder>())
        names.push_back(child->game_object().name);
    return names;
  };

  // The scene index matches the load below but the choice does not, so a prefetch compared by
  // index alone would bring up "A" instead of "B".
  manager().prefetch(0, {{"level", 0}});
  auto load = manager().load_scene_async(0, {{"level", 1}});
  game().frame(kFrame);
  ASSERT_TRUE(load->is_done());
  EXPECT_EQ(alternatives_made(), std::vector<std::string>{"B"});

  // Here index and choice both match, so the prefetch may be used, and the result has to be the
  // same as without it.
  manager().prefetch(0, {{"level", 2}});
  load = manager().load_scene_async(0, {{"level", 2}});
  game().frame(kFrame);
  ASSERT_TRUE(load->is_done());
  EXPECT_EQ(alternatives_made(), std::vector<std::string>{"C"});
  load = manager().load_scene_async(0);  // its prefetch was used up: every alternative
  game().frame(kFrame);
  ASSERT_TRUE(load->is_done());
  EXPECT_EQ(alternatives_made(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(SceneManagerTest, PrefetchedBrokenSceneFailsWithTheSameClearError) {
  EXPECT_FALSE(manager().load_scene(kBroken));
  // Copied before the prefetch path fails in its turn, so the final comparison sets one path's
  // message against the other's.
  const std::string direct = manager().last_error();
  ASSERT_NE(direct.find("broken_late.json: object 'b': TestRecorder.target"), std::string::npos);

  manager().prefetch(kBroken);
  auto load = manager().load_scene_async(kBroken);
  game().frame(kFrame);
  EXPECT_TRUE(load->failed());
  EXPECT_EQ(manager().last_error(), direct);
  EXPECT_EQ(manager().active_name(), "Current");
}

TEST_F(SceneManagerTest, LoadSceneAfterSwitchesOnceItsDelayHasPassed) {
  auto splash = std::make_unique<engine::Scene>("Splash", 0);
  auto& after = splash->create_object("Loader").add_component<engine::LoadSceneAfter>();
  after.build_index = kMenu;
  // 1.5 is exact in binary, so the delay itself adds no rounding to a test that turns on a single
  // frame.
  after.seconds = 1.5f;
  game().replace_scene(std::move(splash));

  // Its start runs on frame 1 (t = 1/60 s), so the call is due at 1/60 + 1.5 s: frame 91.
  game().frames(90, kFrame);
  EXPECT_EQ(manager().active_name(), "Splash");
  game().frame(kFrame);
  EXPECT_EQ(manager().active_name(), "TestMenu");
}

}  // namespace
}  // namespace busway_test
