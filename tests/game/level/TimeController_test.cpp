/*
 * Checks a level's countdown: which budget it spends, how the time left is written, what happens
 * when it runs out and what stops it. A test picks a level, fills in a timer while its object is
 * inactive, switches it on and then runs frames, sixty of which take one second at normal time
 * scale. The paused, time-over and attack flags are static, so they outlast any one timer. Running
 * out slows the time scale to 0.01, so tests that go on afterwards set it back to 1 first.
 */
#include "game/level/TimeController.h"

#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "tests/game/ads/recording_ads.h"
#include "tests/game/level/level_fixture.h"
#include "tests/game/log_watch.h"

namespace {

class TimeControllerTest : public LevelTest {
 protected:
  // A timer on the played level (index 1) with this budget, and its label.
  TimeController& add_timer(float budget) {
    select(0, 1);
    add_controller();
    engine::GameObject& object = inactive("Timer");
    label_ = &object.add_component<engine::Text>();
    TimeController& timer = object.add_component<TimeController>();
    timer.timeTM.reset(label_);
    // The played level's budget sits between two others, so spending the wrong entry shows.
    timer.timeToCompleteLevel = {300.0f, budget, 300.0f};
    object.set_active(true);
    return timer;
  }
  // The timer counts down inside the budget list itself, so the played level's entry is the time
  // left.
  float left(const TimeController& timer) const { return timer.timeToCompleteLevel[1]; }
  engine::Text* label_ = nullptr;
};

TEST_F(TimeControllerTest, LabelShowsMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* label;
  };
  // Seconds are cut, not rounded, so 59.9 gives 59. Minutes get a plain 0 in front, which makes
  // ten minutes "010", and a time below zero reads as zero.
  const std::vector<Case> cases = {
      {125.4f, "02:05"}, {59.9f, "00:59"}, {600.0f, "010:00"}, {0.5f, "00:00"},
      {9.0f, "00:09"},   {70.0f, "01:10"}, {-0.01f, "00:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TimeController::format_time(c.seconds), c.label) << c.seconds;
}

TEST_F(TimeControllerTest, CountsThePlayedLevelsBudgetDownInScaledTime) {
  TimeController& timer = add_timer(600.0f);
  EXPECT_EQ(TimeController::instance.get(), &timer);
  EXPECT_EQ(timer.l_time, 600.0f);
  frames(1);
  EXPECT_EQ(label_->text, "09:59");
  frames(59);
  // Floats near 600 are about 0.00006 apart, so sixty subtractions can drift by up to about 0.002.
  EXPECT_NEAR(left(timer), 599.0f, 0.005f);  // float steps near 600
  EXPECT_EQ(timer.timeToCompleteLevel[0], 300.0f) << "other levels keep their budget";
  engine::Time::set_time_scale(0.5f);
  frames(60);
  EXPECT_NEAR(left(timer), 598.5f, 0.005f);
}

TEST_F(TimeControllerTest, ABudgetOfZeroFailsOnTheFirstFrame) {
  add_timer(0.0f);
  LogWatch log;
  frames(1);
  EXPECT_TRUE(TimeController::isTimeOver);
  EXPECT_EQ(log.count("fail game"), 1);
  EXPECT_EQ(log.count("time out"), 1);
  EXPECT_EQ(label_->text, "00:00");
  EXPECT_FLOAT_EQ(engine::Time::time_scale(), 0.01f);
}

TEST_F(TimeControllerTest, APauseFreezesTheCountdownAndTheLabel) {
  TimeController& timer = add_timer(90.0f);
  frames(30);
  TimeController::isGamePaused = true;
  const float frozen = left(timer);
  const std::string shown = label_->text;
  // The label is compared after every frame, so a change that came and went during the pause would
  // be caught.
  for (int i = 0; i < 120; ++i) {
    frames(1);
    ASSERT_EQ(label_->text, shown);
  }
  EXPECT_EQ(left(timer), frozen);
  TimeController::isGamePaused = false;
  frames(60);
  EXPECT_NEAR(left(timer), frozen - 1.0f, 1e-3);
}

TEST_F(TimeControllerTest, TimesOutOnceHidingTheBanners) {
  auto& ads = scene().create_object("Ads").add_component<RecordingAds>();
  scene().create_object("Hud").add_component<ShowAds>();
  TimeController& timer = add_timer(1.0f);
  LogWatch log;
  // 59 frames leave about a sixtieth of a second. The next two carry it past zero even if rounding
  // leaves a sliver after the sixtieth.
  frames(59);
  EXPECT_EQ(log.count("time out"), 0);
  EXPECT_TRUE(ads.calls.empty());
  frames(2);
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"HideSmall", "HideMedium"}));
  const float after = left(timer);
  EXPECT_LT(after, 0.0f);
  // At the slowed scale 600 frames would pass only a tenth of a second. At full speed they pass
  // ten, enough to show a second time-out.
  engine::Time::set_time_scale(1.0f);
  frames(600);
  EXPECT_EQ(log.count("time out"), 1);
  EXPECT_EQ(log.count("fail game"), 1);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"fail game", "time out"}));
  EXPECT_EQ(left(timer), after) << "no longer counted down";
  EXPECT_EQ(label_->text, "00:00");
}

TEST_F(TimeControllerTest, AResultStopsTheClockSoNoTimeOutFollowsIt) {
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "failed by a hazard");
    // Both outcomes run inside one test, so the level is set up again by hand for each.
    SetUp();
    TimeController& timer = add_timer(0.05f);
    won ? Game_Manager::instance->level_completed() : Game_Manager::instance->level_fail();
    // Watching starts after the result, so lines logged by the result itself are not counted.
    LogWatch log;
    engine::Time::set_time_scale(1.0f);
    frames(600);
    EXPECT_FLOAT_EQ(left(timer), 0.05f);
    EXPECT_EQ(log.count("time out"), 0);
    EXPECT_EQ(log.count("fail game"), 0);
  }
}

TEST_F(TimeControllerTest, StartonFailtimeGivesTenSecondsAndAnotherTimeOut) {
  TimeController& timer = add_timer(0.0f);
  LogWatch log;
  frames(1);
  ASSERT_TRUE(TimeController::isTimeOver);
  TimeController::isGamePaused = true;
  TimeController::isAttackMode = true;
  timer.checkIt = true;
  timer.starton_failtime();
  EXPECT_EQ(left(timer), 10.0f);
  EXPECT_FALSE(TimeController::isTimeOver);
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_FALSE(TimeController::isAttackMode);
  EXPECT_FALSE(timer.checkIt);
  EXPECT_FLOAT_EQ(engine::Time::time_scale(), 0.01f) << "the scene's button sets the time scale";
  engine::Time::set_time_scale(1.0f);
  frames(1);
  EXPECT_EQ(label_->text, "00:09");
  // With the frame before, 601 frames use up the ten seconds, and the cleared time-over flag lets
  // the timer fail again.
  frames(600);
  EXPECT_EQ(log.count("time out"), 2);
  EXPECT_EQ(log.count("fail game"), 2);
}

TEST_F(TimeControllerTest, BeforeTheFirstFrameTheFlagsAreCleared) {
  TimeController::isGamePaused = TimeController::isTimeOver = TimeController::isAttackMode = true;
  TimeController& timer = add_timer(30.0f);
  timer.checkIt = true;
  frames(1);
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_FALSE(TimeController::isTimeOver);
  EXPECT_FALSE(TimeController::isAttackMode);
  EXPECT_FALSE(timer.checkIt);
  // The pause flag was set beforehand, so time lost in this first frame means the flags are
  // cleared before the countdown runs.
  EXPECT_LT(left(timer), 30.0f);
}

TEST_F(TimeControllerTest, RemainingTimeWritesBudgetTimeLeftAndTimeUsed) {
  TimeController& timer = add_timer(120.0f);
  struct Case {
    float left;
    const char* used;
  };
  // Time used is 120 less the time left, with halves rounded to the even number: 30.5 gives 30,
  // but 31.5 gives 32.
  for (const auto& c :
       std::vector<Case>{{89.5f, "rem_time30"}, {88.5f, "rem_time32"}, {100.25f, "rem_time20"}}) {
    timer.timeToCompleteLevel[1] = c.left;
    LogWatch log;
    timer.remiaing_time();
    ASSERT_EQ(log.lines().size(), 3u);
    // The played entry was overwritten, yet the full budget is still reported, so it comes from
    // the value kept at the start.
    EXPECT_EQ(log.lines()[0], "level_time120");
    EXPECT_EQ(log.lines()[2], c.used);
  }
  timer.timeToCompleteLevel[1] = 89.5f;
  LogWatch log;
  timer.remiaing_time();
  EXPECT_EQ(log.lines()[1], "time after -- 89.5");
}

TEST_F(TimeControllerTest, ALevelWithoutABudgetIsNotTimed) {
  select(0, 5);
  add_controller();
  auto& object = inactive("Timer");
  auto& timer = object.add_component<TimeController>();
  // One budget for level index 5: the timer must neither read past the list nor time the level
  // out.
  timer.timeToCompleteLevel = {60.0f};
  object.set_active(true);
  LogWatch log;
  frames(120);
  EXPECT_FALSE(log.has("time out"));
}

}  // namespace
