// Loading panels: the background scene load behind a slider, the timed panel
// mode, the counting label, the fill images and the self-hiding panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/scene/content.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/frontend/Loadingads.h"
#include "game/frontend/Loadingscreen.h"
#include "game/frontend/Loadper.h"
#include "game/frontend/loadingImage.h"
#include "game/frontend/loading_with_scene.h"
#include "game/frontend/loadingbar.h"
#include "game/frontend/onsssss.h"
#include "tests/engine/core/test_recorder.h"

namespace {

using busway_test::TestRecorder;
using engine::GameObject;
using engine::SceneManager;

// Step fed to every simulated frame. Sixty of them make one second, so the waits below are checked
// to the exact frame instead of within a tolerance.
constexpr double kFrame = 1.0 / 60.0;
constexpr int kSecond = 60;   // frames
constexpr int kTestMenu = 1;  // build index of the test data's menu scene

// Runs each test against the test data's content folder and build list. The content folder and
// loadingImage::instance outlive a single test, so SetUp and TearDown both take care of them and
// no test sees what an earlier one left behind.
class LoadingScreens : public busway_test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    loadingImage::instance.reset();
    // Must be read before the next line replaces it, because TearDown restores this value for the
    // tests of other fixtures.
    saved_content_ = engine::content_dir();
    engine::set_content_dir(BUSWAY_TEST_DATA);
    SceneManager::get().load_build_list("build.json");
  }
  void TearDown() override {
    engine::set_content_dir(saved_content_);
    loadingImage::instance.reset();
    EngineTest::TearDown();
  }

  static void frames(int n) { game().frames(n, kFrame); }
  static GameObject& object(const std::string& name, bool active = true) {
    GameObject& o = scene().create_object(name);
    o.set_active(active);
    return o;
  }

  // An inactive loading panel with a slider child, filled in by the test.
  loading_with_scene& panel(bool scene_mode) {
    // Created inactive so that the caller can still change fields such as scene_number or
    // panel_on. The panel's work begins only when the test activates the root.
    GameObject& root = object("Loading", false);
    GameObject& bar = scene().create_object("Slider", &root);
    slider = &bar.add_component<engine::Slider>();
    slider->set_value(0.7f);  // left over from an earlier showing
    auto& loading = root.add_component<loading_with_scene>();
    loading.load_scene = scene_mode;
    loading.scene_number = kTestMenu;
    loading.slider_.reset(&bar);
    return loading;
  }

  engine::Slider* slider = nullptr;

 private:
  std::filesystem::path saved_content_;
};

// Timeline after activation: through frame 60 there is no load, at frame 61 the load exists but
// may not switch yet, and at frame 62 the menu is the active scene. The three starting time scales
// must give the same frame counts, since the wait runs on real time.
TEST_F(LoadingScreens, SceneModeAsksForTheLoadOneRealSecondAndAFrameAfterActivation) {
  for (float scale_before : {1.0f, 0.01f, 0.0f}) {
    SCOPED_TRACE(scale_before);
    engine::Engine::reset();
    // Loaded again after the engine reset, because kTestMenu is an index into this list and the
    // panel needs it to find its scene.
    SceneManager::get().load_build_list("build.json");
    frames(3);
    engine::Time::set_time_scale(scale_before);
    loading_with_scene& loading = panel(true);
    loading.game_object()->set_active(true);
    EXPECT_EQ(engine::Time::time_scale(), 1.0f);
    EXPECT_EQ(slider->value(), 0.0f);

    frames(kSecond);
    EXPECT_EQ(loading.scene_load(), nullptr) << "one second of real time, not yet the frame after";
    EXPECT_EQ(slider->value(), 0.0f) << "scene mode does not fill the slider by time";
    frames(1);
    ASSERT_NE(loading.scene_load(), nullptr);
    EXPECT_FALSE(loading.scene_load()->allow_scene_activation);
    // An active index of -1 means that no scene of the build list has become active, so the load
    // is under way but the switch has not happened.
    EXPECT_EQ(SceneManager::get().active_index(), -1);
    frames(1);
    EXPECT_EQ(SceneManager::get().active_name(), "TestMenu");
    EXPECT_EQ(SceneManager::get().active_index(), kTestMenu);
  }
}

TEST_F(LoadingScreens, SceneModeHoldsTheSwitchUntilTheLoadReportsNinetyPercent) {
  loading_with_scene& loading = panel(true);
  // Seen after the panel's routine in each frame, before the frame's scene switch.
  struct Seen {
    float progress, slider;
    bool allowed;
  };
  std::vector<Seen> seen;
  busway_test::add_recorder(object("Watcher"), "watcher").actions["late_update"] =
      [&](TestRecorder&) {
        // The load is null through frame 60, so nothing is recorded until it exists. Of the 62
        // frames run, only frames 61 and 62 add an entry, which gives the two entries expected
        // below.
        if (const engine::AsyncSceneLoad* load = loading.scene_load())
          seen.push_back({load->progress(), slider->value(), load->allow_scene_activation});
      };
  loading.game_object()->set_active(true);
  frames(kSecond + 2);

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].progress, 0.0f);
  EXPECT_EQ(seen[0].slider, 0.0f);
  EXPECT_FALSE(seen[0].allowed) << "the scene is still being read";
  // Progress stops at 0.9 while the switch is still held back. The panel has to take 0.9 as
  // finished; waiting for 1.0 before allowing the switch would leave it waiting on itself.
  EXPECT_FLOAT_EQ(seen[1].progress, 0.9f);
  EXPECT_FLOAT_EQ(seen[1].slider, 0.9f);
  EXPECT_TRUE(seen[1].allowed);
  EXPECT_EQ(SceneManager::get().active_name(), "TestMenu");
}

// Index 2 of the test build list is a scene whose load fails, and the panel then falls back to the
// menu. The run is 63 frames, one more than a good load needs, to leave room for that second
// attempt.
TEST_F(LoadingScreens, SceneThatCannotLoadSendsThePlayerBackToTheMenu) {
  constexpr int kBrokenScene = 2;
  loading_with_scene& loading = panel(true);
  loading.scene_number = kBrokenScene;
  loading.game_object()->set_active(true);
  frames(kSecond + 3);
  EXPECT_EQ(SceneManager::get().active_name(), "TestMenu");
}

TEST_F(LoadingScreens, MenuThatCannotLoadLeavesThePlayerOnTheScreenBehindThePanel) {
  // Puts a broken file at index 1, the index the panel uses for the menu. The requested scene and
  // the fallback are then the same failing scene, so the panel can only hide itself and leave the
  // active index at -1.
  SceneManager::get().set_build_list({"scenes/basic.json", "scenes/broken_late.json"});
  GameObject& screen = object("ScreenBehind");
  loading_with_scene& loading = panel(true);
  loading.game_object()->set_active(true);
  frames(kSecond + 3);
  EXPECT_FALSE(loading.game_object()->active_self());
  EXPECT_TRUE(screen.active_self());
  EXPECT_EQ(SceneManager::get().active_index(), -1);
}

TEST_F(LoadingScreens, PanelModeOpensItsPanelAfterFourScaledSeconds) {
  struct Case {
    float scale_after;  // set by the level after the panel came up
    // Four scaled seconds expressed in frames: 240 at scale 1, and 480 at scale 0.5, where each
    // frame counts for half.
    int frames_to_open;
  } cases[] = {{1.0f, 4 * kSecond}, {0.5f, 8 * kSecond}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale_after);
    engine::Engine::reset();
    engine::Time::set_time_scale(0.01f);
    loading_with_scene& loading = panel(false);
    GameObject& pause = object("PausePanel", false);
    loading.panel_on.reset(&pause);
    loading.game_object()->set_active(true);
    EXPECT_EQ(slider->value(), 0.0f);
    // Set after activation on purpose: the wait has to follow the scale in force while it runs,
    // not the 0.01 that was set before the panel came up.
    engine::Time::set_time_scale(c.scale_after);

    frames(c.frames_to_open - 1);
    EXPECT_FALSE(pause.active_self());
    EXPECT_TRUE(loading.game_object()->active_self());
    frames(1);
    EXPECT_TRUE(pause.active_self());
    EXPECT_FALSE(loading.game_object()->active_self());
    // The slider gains 0.13 per scaled second, so four seconds give 0.52 at either scale. It is
    // nowhere near full when the panel closes.
    EXPECT_NEAR(slider->value(), 0.52f, 1e-3f);
    frames(kSecond);
    EXPECT_NEAR(slider->value(), 0.52f, 1e-3f) << "the hidden panel fills no further";
  }
}

TEST_F(LoadingScreens, PanelShownAgainStartsOverFromAnEmptySlider) {
  loading_with_scene& loading = panel(false);
  GameObject& pause = object("PausePanel", false);
  loading.panel_on.reset(&pause);
  GameObject& root = *loading.game_object();
  root.set_active(true);
  frames(3 * kSecond);
  EXPECT_NEAR(slider->value(), 0.39f, 1e-3f);
  // Hidden with one second of the four still to run. If that wait survived, the pause panel would
  // open 60 frames into the second showing, well before the check at frame 239.
  root.set_active(false);
  root.set_active(true);
  EXPECT_EQ(slider->value(), 0.0f);
  frames(4 * kSecond - 1);
  EXPECT_FALSE(pause.active_self()) << "the first showing's wait was dropped";
  frames(1);
  EXPECT_TRUE(pause.active_self());
}

TEST_F(LoadingScreens, PercentageCountsUpOnceARealSecondAndStopsAtAHundred) {
  // The step is random, so several seeds are tried and the checks use bounds instead of exact
  // values. Seeding Loadper::random keeps each run repeatable.
  for (unsigned seed : {1u, 7u, 2024u}) {
    SCOPED_TRACE(seed);
    engine::Engine::reset();
    Loadper::random.seed(seed);
    GameObject& o = object("Percent", false);
    auto& label = o.add_component<engine::Text>();
    auto& percent = o.add_component<Loadper>();
    engine::Time::set_time_scale(0.0f);  // real time counts, not the level's
    o.set_active(true);
    EXPECT_EQ(label.text, "Loading: 0%");

    frames(kSecond - 1);
    EXPECT_EQ(percent.per, 0);
    int before = 0;
    for (int second = 1; second <= 8; ++second) {
      // The first pass adds the one frame missing from the 59 already run, so the first step is
      // pinned to frame 60. Each later pass runs a whole second.
      frames(second == 1 ? 1 : kSecond);
      EXPECT_EQ(label.text, "Loading: " + std::to_string(percent.per) + "%");
      EXPECT_LE(percent.per, 100);
      if (before < 100) {
        // A step adds 15 to 29 and the sum is capped at 100. From 80 the next value must lie
        // between 95 and 100; from 90 both bounds become 100.
        EXPECT_GE(percent.per, std::min(before + 15, 100)) << "after " << second << " s";
        EXPECT_LE(percent.per, std::min(before + 29, 100)) << "after " << second << " s";
      } else {
        EXPECT_EQ(percent.per, 100);
      }
      before = percent.per;
    }
    EXPECT_EQ(label.text, "Loading: 100%") << "eight steps of at least 15 reach the cap";

    o.set_active(false);
    o.set_active(true);
    EXPECT_EQ(label.text, "Loading: 0%");
    EXPECT_EQ(percent.per, 0);
  }
}

TEST_F(LoadingScreens, PercentageWrittenAboveAHundredComesBackToAHundred) {
  GameObject& o = object("Percent", false);
  auto& label = o.add_component<engine::Text>();
  auto& percent = o.add_component<Loadper>();
  o.set_active(true);
  // Written from outside between two steps. The next step has to pull the value down to the cap
  // and refresh the label, not just stop counting.
  percent.per = 140;
  frames(kSecond);
  EXPECT_EQ(percent.per, 100);
  EXPECT_EQ(label.text, "Loading: 100%");
}

TEST_F(LoadingScreens, BarEmptiesOnEachActivationWhileTheImageKeepsItsFill) {
  GameObject& o = object("Fills", false);
  // One object carries two images and each component is pointed at its own, so a fill written to
  // the wrong image would show up in the checks.
  auto& bar_image = o.add_component<engine::Image>();
  auto& image = o.add_component<engine::Image>();
  bar_image.set_fill_amount(0.6f);
  image.set_fill_amount(0.25f);
  o.add_component<loadingbar>().LoadingImage.reset(&bar_image);
  o.add_component<loadingImage>().LoadingImage.reset(&image);

  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    o.set_active(true);
    EXPECT_EQ(bar_image.fill_amount(), 0.0f);
    frames(3 * kSecond);
    EXPECT_NEAR(bar_image.fill_amount(), 0.3f, 1e-4f);
    // The bar gains 0.1 a second from zero at each showing. This image gains 0.5 in three seconds
    // and is not emptied, so it reads 0.75 after the first showing and 1.0 after the second, where
    // 1.25 is capped.
    EXPECT_NEAR(image.fill_amount(), std::min(1.0f, 0.25f + (showing + 1) * 0.5f), 1e-4f);
    o.set_active(false);
  }
  o.set_active(true);
  frames(15 * kSecond);
  EXPECT_EQ(bar_image.fill_amount(), 1.0f);
  EXPECT_EQ(image.fill_amount(), 1.0f);
}

TEST_F(LoadingScreens, LoadingImageRegistersBeforeItsFirstFrameAndTheLastOneWins) {
  auto& first = object("First").add_component<loadingImage>();
  // Adding the component does not register it yet, even on an active object. Code that reads the
  // instance has to allow for null until a frame has run.
  EXPECT_EQ(loadingImage::instance, nullptr);
  frames(1);
  EXPECT_EQ(loadingImage::instance.get(), &first);
  auto& second = object("Second").add_component<loadingImage>();
  frames(1);
  EXPECT_EQ(loadingImage::instance.get(), &second);
}

TEST_F(LoadingScreens, LoadNextLevelSwitchesToTheNextSceneOfTheBuildOrderAtOnce) {
  // Makes index 0 the active scene, from which the next one is index 1. No frame runs between the
  // call and the checks, so the switch must be complete when LoadNextLevel returns.
  ASSERT_TRUE(SceneManager::get().load_scene(0));
  object("Loader").add_component<loadingImage>().LoadNextLevel();
  EXPECT_EQ(SceneManager::get().active_index(), 1);
  EXPECT_EQ(SceneManager::get().active_name(), "TestMenu");
}

TEST_F(LoadingScreens, TimedPanelsHideThemselvesAfterTheirScaledDelay) {
  struct Case {
    const char* name;
    void (*attach)(GameObject&);
    int frames;  // at time scale 1
  } cases[] = {
      {"Loadingscreen", [](GameObject& o) { o.add_component<Loadingscreen>(); }, 5 * kSecond},
      {"Loadingads", [](GameObject& o) { o.add_component<Loadingads>(); }, 5 * kSecond / 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::reset();
    engine::Time::set_time_scale(0.5f);
    GameObject& o = object(c.name, false);
    c.attach(o);
    o.set_active(true);
    // At scale 0.5 a delay takes twice its frames: 600 for the five-second panel and 300 for the
    // 2.5-second one. Stopping one frame short proves that neither hides early.
    frames(2 * c.frames - 1);
    EXPECT_TRUE(o.active_self());
    frames(1);
    EXPECT_FALSE(o.active_self());
  }
}

TEST_F(LoadingScreens, SwapLeavesOnlyTheFirstObjectUpFiveSecondsAfterActivation) {
  GameObject& m = object("M", false);
  GameObject& mm = object("MM");
  GameObject& m2 = object("M2");
  GameObject& o = object("Swap", false);
  auto& swap = o.add_component<onsssss>();
  swap.m.reset(&m);
  swap.mm.reset(&mm);
  swap.m2.reset(&m2);
  // The three objects begin in the opposite state from the one expected at the end, so each of the
  // final checks sees a real change and not a leftover.
  o.set_active(true);
  frames(5 * kSecond - 1);
  EXPECT_FALSE(m.active_self());
  EXPECT_TRUE(mm.active_self());
  EXPECT_TRUE(m2.active_self());
  frames(1);
  EXPECT_TRUE(m.active_self());
  EXPECT_FALSE(mm.active_self());
  EXPECT_FALSE(m2.active_self());
}

}  // namespace
