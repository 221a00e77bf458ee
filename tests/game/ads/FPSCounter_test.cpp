/*
 * Runs a frame rate counter on a text label with simulated frames of known length and checks the
 * bucket name for a rate, the label text, the label's visibility and the analytics line. Simulated
 * time stands in for the clock, so each result follows from the number and length of the frames.
 * The stored FPS value and the settings are put back after each test, because tests change both.
 */
#include "game/ads/FPSCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/store/settings.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "tests/game/log_watch.h"

namespace {

class FPSCounterTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::store().set_int("FPS", 0);
  }
  void TearDown() override {
    engine::store().set_int("FPS", 0);
    engine::settings().reset();
  }

  // A counter on a label; frame times of 1/32 s and 1/16 s add up exactly.
  FPSCounter& add_counter() {
    auto& object = engine::Engine::get().scene().create_object("FpsLabel");
    // Kept inactive until the label and the counter are both attached, so the counter first wakes
    // with its label in place.
    object.set_active(false);
    label_ = &object.add_component<engine::Text>();
    auto& counter = object.add_component<FPSCounter>();
    object.set_active(true);
    return counter;
  }
  engine::Text* label_ = nullptr;
};

TEST_F(FPSCounterTest, BucketsOfTheFrameRate) {
  struct Case {
    int fps;
    const char* bucket;
  };
  // The rows sit on the edges: 29 and 26 give HFPS, but 30, 25, 20, 18 and 14 all give VVLFPS, so
  // that name covers single rates between the buckets as well as the lowest ones.
  const std::vector<Case> cases = {
      {120, "VHFPS"}, {31, "VHFPS"},  {30, "VVLFPS"}, {29, "HFPS"},   {26, "HFPS"},
      {25, "VVLFPS"}, {20, "VVLFPS"}, {19, "LFPS"},   {18, "VVLFPS"}, {17, "VLFPS"},
      {15, "VLFPS"},  {14, "VVLFPS"}, {0, "VVLFPS"},
  };
  for (const auto& c : cases) EXPECT_EQ(FPSCounter::fps_bucket(c.fps), c.bucket) << c.fps;
}

TEST_F(FPSCounterTest, LabelShowsFramesPerHalfSecondDoubled) {
  add_counter();
  // Each half second holds 16 of these frames, doubled to 32.
  engine::Engine::get().frames(64, 1.0 / 32.0);  // 2 s
  EXPECT_EQ(label_->text, "32 FPS");
  engine::Engine::get().frames(16, 1.0 / 16.0);  // 1 s
  EXPECT_EQ(label_->text, "16 FPS");
}

TEST_F(FPSCounterTest, TheLabelShowsOnlyWhenThePlayerAsksForIt) {
  add_counter();
  engine::Engine::get().frames(1, 1.0 / 32.0);
  EXPECT_FALSE(label_->enabled()) << "hidden by default";
  engine::settings().set_bool("show_fps", true);
  engine::Engine::get().frames(63, 1.0 / 32.0);  // 2 s in all
  EXPECT_TRUE(label_->enabled());
  EXPECT_EQ(label_->text, "32 FPS");
  engine::settings().reset();
  engine::Engine::get().frames(1, 1.0 / 32.0);
  EXPECT_FALSE(label_->enabled());
}

TEST_F(FPSCounterTest, ReportsTheBucketFiveSecondsAfterEachActivation) {
  FPSCounter& counter = add_counter();
  LogWatch log;
  // 159 frames make 4.96875 s; the single frame after them reaches exactly 5 s.
  engine::Engine::get().frames(159, 1.0 / 32.0);
  EXPECT_TRUE(log.starting_with("Analytics").empty()) << "not before 5 s";
  engine::Engine::get().frame(1.0 / 32.0);
  EXPECT_EQ(log.starting_with("Analytics"), std::vector<std::string>{"Analytics: VHFPS"});

  counter.game_object()->set_active(false);
  counter.game_object()->set_active(true);
  // Another 5 s, now at 16 frames a second, which falls in VLFPS.
  engine::Engine::get().frames(5 * 16, 1.0 / 16.0);
  EXPECT_EQ(log.starting_with("Analytics"),
            (std::vector<std::string>{"Analytics: VHFPS", "Analytics: VLFPS"}));
}

TEST_F(FPSCounterTest, TheFpsKeyHoldingOneSilencesTheReport) {
  engine::store().set_int("FPS", 1);
  add_counter();
  LogWatch log;
  // 6.25 s, well past the moment a report would be due.
  engine::Engine::get().frames(200, 1.0 / 32.0);
  EXPECT_TRUE(log.starting_with("Analytics").empty());
  EXPECT_EQ(label_->text, "32 FPS") << "the label still counts";
}

}  // namespace
