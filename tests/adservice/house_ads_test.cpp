/*
 * Drives HouseAdService frame by frame and checks banners, interstitials and videos through its
 * public state, its panels and the flags in Constantss. The fixture builds a fresh service in a
 * reset engine for each test and restores the static flags and settings that outlive it. Time
 * advances in fixed steps of 1/60 s, so the frame counts are chosen to fall just before or after a
 * delay. The derived fixture adds a canvas with controls, to test how a banner finds a clear place
 * on the screen.
 */
#include "adservice/house_ads.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/store/settings.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/Constantss.h"
#include "tests/game/log_watch.h"

namespace adservice {
namespace {

class HouseAdsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The engine is reset first, since the service is then created in its scene; the flags are set
    // before the service exists so that it starts with ads allowed.
    engine::Engine::reset();
    reset_statics();
    ads_ =
        &engine::Engine::get().scene().create_object("AdService").add_component<HouseAdService>();
  }
  void TearDown() override {
    // These flags and the settings are global, so a test that switches ads off would otherwise
    // affect the next one.
    reset_statics();
    engine::settings().reset();
  }
  static void reset_statics() {
    Constantss::adsRemoteConfigStatus = "1";
    Constantss::isGamePaused = Constantss::isAdPlaying = false;
    Constantss::showInterstitial = true;
  }
  // 60 frames make one second of real time, whatever the time scale is.
  void frames(int n) { engine::Engine::get().frames(n, 1.0 / 60.0); }
  // Relies on the naming of the views: the headline is a child called after its view with "Text"
  // added. A missing child would crash here rather than fail an expectation.
  static std::string headline(engine::GameObject* view) {
    return view->transform()
        .find(view->name + "Text")
        ->game_object()
        .get_component<engine::Text>()
        ->text;
  }
  // Returns nothing because the ASSERT macros need a void function. They leave only this helper,
  // so the calling test runs on after a failure.
  static void press(engine::GameObject* panel, const std::string& button) {
    ASSERT_TRUE(panel->transform().find(button));
    // click() hands back the failures of its handlers, and an empty list means that all of them
    // ran.
    auto failures =
        panel->transform().find(button)->game_object().get_component<engine::Button>()->click();
    ASSERT_TRUE(failures.empty()) << failures.front();
  }

  HouseAdService* ads_ = nullptr;
};

TEST_F(HouseAdsTest, BannersTakeEachOfTheSevenPositions) {
  // Listed in the order of the BannerPosition codes, because the loop uses the code as an index.
  const std::vector<glm::vec2> anchors = {{0.5f, 1.0f}, {0.5f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f},
                                          {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}};
  for (int code = 0; code < kBannerPositionCount; ++code) {
    ads_->ShowMediumBanner(static_cast<BannerPosition>(code));
    auto* rect = ads_->medium_banner()->get_component<engine::RectTransform>();
    EXPECT_EQ(rect->anchor_min, anchors[static_cast<size_t>(code)]) << code;
    EXPECT_EQ(rect->anchor_max, anchors[static_cast<size_t>(code)]) << code;
    // With the pivot equal to the anchor, the banner touches its edge or corner from the inside.
    EXPECT_EQ(rect->pivot, anchors[static_cast<size_t>(code)]) << code;
  }
  // The two banner sizes are independent: showing or hiding one must leave the other as it is.
  EXPECT_TRUE(ads_->medium_banner_shown());
  EXPECT_FALSE(ads_->small_banner_shown());
  ads_->ShowSmallBanner(BannerPosition::BottomLeft);
  EXPECT_TRUE(ads_->small_banner_shown());
  ads_->hideMediumBanner();
  EXPECT_FALSE(ads_->medium_banner_shown());
  EXPECT_TRUE(ads_->small_banner_shown());
  ads_->hideSmallBanner();
  EXPECT_FALSE(ads_->small_banner_shown());
}

TEST_F(HouseAdsTest, BannersPromoteTheModesInTurn) {
  ads_->promotions = {{"snow", "Snow mode"}, {"stunt", "Stunt mode"}};
  std::vector<std::string> seen;
  // Each show takes the next promotion, and the third wraps round to the first.
  for (int i = 0; i < 3; ++i) {
    ads_->ShowSmallBanner(BannerPosition::Top);
    seen.push_back(headline(ads_->small_banner()));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Snow mode", "Stunt mode", "Snow mode"}));
}

// What the game says the player is playing picks the headlines of banners and
// full-screen ads alike; a topic no promotion has leaves every one in turn.
TEST_F(HouseAdsTest, AdsPromoteWhatThePlayerIsPlaying) {
  const std::vector<Promotion> promotions = {
      {"city", "Streets"}, {"snow", "Ice"}, {"snow", "Fog"}, {"stunt", "Rings"}};
  struct Case {
    std::string topic;
    std::vector<std::string> banners;
    std::string interstitial;  // the next headline in turn
  };
  // Banners and the interstitial share one turn. For "snow" the banners take Ice, Fog, Ice, so Fog
  // comes next; "desert" matches nothing, so three banners use the first three of all four and
  // Rings is left.
  const std::vector<Case> cases = {
      {"snow", {"Ice", "Fog", "Ice"}, "Fog"},
      {"stunt", {"Rings", "Rings", "Rings"}, "Rings"},
      {"desert", {"Streets", "Ice", "Fog"}, "Rings"},
  };
  for (const Case& c : cases) {
    HouseAdHooks playing;
    playing.topic = [&] { return c.topic; };
    // The previous hooks are kept for restoring, since the new one refers to the loop's own case.
    const HouseAdHooks game = set_house_ad_hooks(std::move(playing));
    // Called again for a new service, so that each case starts its turn from the first promotion.
    SetUp();
    ads_->promotions = promotions;
    std::vector<std::string> seen;
    for (size_t i = 0; i < c.banners.size(); ++i) {
      ads_->ShowSmallBanner(BannerPosition::Top);
      seen.push_back(headline(ads_->small_banner()));
    }
    ads_->ShowInterstitial();
    // 200 frames are about 3.3 s, enough to get past the interstitial's 2.5 s delay.
    frames(200);
    // Restored before the assertions: a failing ASSERT leaves the test at once and would leave
    // behind a hook that refers to a dead case.
    set_house_ad_hooks(game);
    EXPECT_EQ(seen, c.banners) << c.topic;
    ASSERT_EQ(ads_->full_screen(), HouseAdService::FullScreen::interstitial) << c.topic;
    EXPECT_EQ(headline(ads_->interstitial_panel()), c.interstitial) << c.topic;
  }
}

TEST_F(HouseAdsTest, NothingIsShownWhatIsNotReady) {
  // Switches off small banners alone; the remote status further down blocks the other kinds.
  ads_->small_banners = false;
  ads_->ShowSmallBanner(BannerPosition::Top);
  EXPECT_FALSE(ads_->small_banner_shown());

  Constantss::adsRemoteConfigStatus = "0";  // ads switched off
  EXPECT_FALSE(ads_->IsMediumBannerReady());
  EXPECT_FALSE(ads_->IsInterstitialAdReady());
  EXPECT_FALSE(ads_->IsRewardedAdReady());
  bool rewarded = false;
  ads_->ShowMediumBanner(BannerPosition::Top);
  ads_->ShowInterstitial();
  ads_->ShowRewardedVideo([&] { rewarded = true; });
  // Ten seconds, long enough for a delayed interstitial or a running video to show itself if one
  // had been started.
  frames(600);
  EXPECT_FALSE(ads_->medium_banner_shown());
  EXPECT_EQ(ads_->full_screen(), HouseAdService::FullScreen::none);
  EXPECT_FALSE(rewarded);
  EXPECT_FALSE(Constantss::isAdPlaying);
}

TEST_F(HouseAdsTest, PromotionsSwitchedOffShowNothingAndTakeDownBanners) {
  ads_->ShowSmallBanner(BannerPosition::Bottom);
  ASSERT_TRUE(ads_->small_banner_shown());
  engine::settings().set_bool(kPromotionsSetting, false);
  // The banner comes down on the service's next update, so one frame is needed.
  frames(1);
  EXPECT_FALSE(ads_->small_banner_shown());
  EXPECT_FALSE(ads_->IsSmallBannerReady());
  EXPECT_FALSE(ads_->IsInterstitialAdReady());
  bool rewarded = false;
  ads_->ShowInterstitial();
  ads_->ShowRewardedVideo([&] { rewarded = true; });
  frames(600);
  EXPECT_EQ(ads_->full_screen(), HouseAdService::FullScreen::none);
  EXPECT_FALSE(rewarded);
  engine::settings().set_bool(kPromotionsSetting, true);
  // Readiness follows the setting directly, with no frame in between.
  EXPECT_TRUE(ads_->IsSmallBannerReady());
}

TEST_F(HouseAdsTest, AnInterstitialStaysUntilClosedThenLoadsAgain) {
  LogWatch log;
  ASSERT_TRUE(ads_->IsInterstitialAdReady());
  ads_->ShowInterstitial();
  engine::Time::set_time_scale(0.01f);  // the slowed world of a result panel
  // 149 frames are 2.48 s, just short of the delay; two more make 2.52 s. Counted in game time at
  // a scale of 0.01, all 151 would be only 0.025 s, so this fails if the delay follows the scaled
  // clock.
  frames(149);
  EXPECT_FALSE(ads_->interstitial_panel()->active_self()) << "the result is read first";
  EXPECT_FALSE(Constantss::isAdPlaying);
  frames(2);
  EXPECT_TRUE(ads_->interstitial_panel()->active_self()) << "2.5 s of real time later";
  EXPECT_TRUE(Constantss::isAdPlaying);
  EXPECT_FALSE(ads_->IsInterstitialAdReady()) << "one at a time";
  EXPECT_FALSE(ads_->IsRewardedAdReady()) << "the screen is taken";
  // Ten more seconds show that an interstitial does not close by itself, unlike a video.
  frames(600);
  EXPECT_TRUE(ads_->interstitial_panel()->active_self());
  press(ads_->interstitial_panel(), "HouseInterstitialClose");
  EXPECT_FALSE(ads_->interstitial_panel()->active_self());
  EXPECT_FALSE(Constantss::isAdPlaying);
  // Closing makes the next one available at once, without another frame.
  EXPECT_TRUE(ads_->IsInterstitialAdReady());
  EXPECT_TRUE(log.has("event Is:: house_interstitial_shown"));
}

TEST_F(HouseAdsTest, ARewardedVideoPaysOnceAfterItsCountdownInRealTime) {
  ads_->rewarded_seconds = 5.0f;
  engine::Time::set_time_scale(0.01f);  // a result panel's slowed world
  int rewards = 0;
  ads_->ShowRewardedVideo([&] { ++rewards; });
  EXPECT_EQ(ads_->full_screen(), HouseAdService::FullScreen::rewarded);
  // One frame lets the countdown text update. About 4.98 s remain and the label still says 5, so
  // the number is rounded up.
  frames(1);
  auto* countdown = ads_->video_panel()->transform().find("HouseVideoCountdown");
  EXPECT_EQ(countdown->game_object().get_component<engine::Text>()->text, "Reward in 5");
  // 1 + 298 = 299 frames are 4.98 s, still unpaid; two more reach 5.02 s and pay. The slowed time
  // scale must not matter here either.
  frames(298);
  EXPECT_EQ(rewards, 0);
  frames(2);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(ads_->video_panel()->active_self());
  EXPECT_FALSE(Constantss::isAdPlaying);
  // Keeps running after the end to catch a second payment.
  frames(600);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(ads_->IsRewardedAdReady()) << "loaded again";
}

TEST_F(HouseAdsTest, SkippingARewardedVideoForfeitsTheReward) {
  int rewards = 0;
  ads_->ShowRewardedVideo([&] { ++rewards; });
  // Closed after one second, with the countdown still running. The ten seconds that follow would
  // reveal a reward that was only postponed.
  frames(60);
  press(ads_->video_panel(), "HouseVideoClose");
  frames(600);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(ads_->full_screen(), HouseAdService::FullScreen::none);
}

TEST_F(HouseAdsTest, FullScreenAdsTakeTurnsThroughShowAd) {
  // Without the delay the interstitial opens within the call, so no frames are needed before
  // checking it.
  ads_->interstitial_delay = 0.0f;
  ads_->ShowAd();
  EXPECT_EQ(ads_->full_screen(), HouseAdService::FullScreen::interstitial);
  ads_->close_interstitial();
  ads_->ShowAd();
  EXPECT_EQ(ads_->full_screen(), HouseAdService::FullScreen::video);
  // 301 frames are just over 5 s, enough for the plain video to finish unattended.
  frames(301);
  EXPECT_EQ(ads_->full_screen(), HouseAdService::FullScreen::none) << "a plain video ends itself";
  // The third call returns to an interstitial, which shows that the two kinds alternate.
  ads_->ShowAd();
  EXPECT_EQ(ads_->full_screen(), HouseAdService::FullScreen::interstitial);
}

TEST_F(HouseAdsTest, AnInterstitialGivesWayToAVideoThePlayerAskedFor) {
  ads_->ShowInterstitial();
  ASSERT_TRUE(ads_->interstitial_pending());
  // Two seconds end the video before the interstitial's 2.5 s would be up. The 200 frames below
  // pass both, so an interstitial that was merely waiting behind the video would be on screen by
  // then.
  ads_->rewarded_seconds = 2.0f;
  ads_->ShowRewardedVideo([] {});
  frames(200);
  EXPECT_EQ(ads_->full_screen(), HouseAdService::FullScreen::none) << "the video ran out";
  EXPECT_FALSE(ads_->interstitial_pending());
  EXPECT_FALSE(ads_->interstitial_panel()->active_self());
}

TEST_F(HouseAdsTest, APendingInterstitialIsDroppedWhenPromotionsGoOff) {
  ads_->ShowInterstitial();
  engine::settings().set_bool(kPromotionsSetting, false);
  // The service has to see the setting off for one frame; turning it on again must not revive the
  // dropped request.
  frames(1);
  engine::settings().set_bool(kPromotionsSetting, true);
  // Five seconds, twice the usual delay.
  frames(300);
  EXPECT_EQ(ads_->full_screen(), HouseAdService::FullScreen::none);
}

// A screen of the game with buttons where a banner would go.
class HouseAdsOverControlsTest : public HouseAdsTest {
 protected:
  void SetUp() override {
    // The base set-up resets the engine, so the canvas must be created after it or it would belong
    // to the discarded scene.
    HouseAdsTest::SetUp();
    canvas_ = &engine::Engine::get().scene().create_object("Screen");
    canvas_->add_component<engine::Canvas>();
  }
  // A button of the given size (canvas units, 1280x720) with its pivot at the anchor.
  engine::GameObject& button_at(glm::vec2 anchor, glm::vec2 size) {
    engine::GameObject& object =
        engine::create_ui_element(*canvas_, "Button", {anchor, anchor, anchor, {}, size});
    object.add_component<engine::Image>();
    object.add_component<engine::Button>();
    return object;
  }
  engine::Rect banner_rect() const {
    return ads_->small_banner()->get_component<engine::RectTransform>()->screen_rect();
  }
  // Tells where the banner was placed, which may differ from the position that was asked for.
  glm::vec2 banner_anchor() const {
    return ads_->small_banner()->get_component<engine::RectTransform>()->anchor_min;
  }
  static engine::Rect rect_of(engine::GameObject& object) {
    return object.get_component<engine::RectTransform>()->screen_rect();
  }

  engine::GameObject* canvas_ = nullptr;
};

TEST_F(HouseAdsOverControlsTest, ABannerMovesAlongItsEdgeOffAControlAndBackWhenItGoes) {
  // Sits exactly where the banner is about to be requested, so the first choice is blocked from
  // the start.
  engine::GameObject& restart = button_at({0.5f, 0.0f}, {300.0f, 100.0f});
  ads_->ShowSmallBanner(BannerPosition::Bottom);
  ASSERT_TRUE(ads_->small_banner_shown());
  EXPECT_EQ(banner_anchor(), glm::vec2(0.0f, 0.0f)) << "bottom left, the nearest clear place";
  EXPECT_FALSE(banner_rect().overlaps(rect_of(restart)));

  // The place is reconsidered during frames, not only on show: the banner returns to its requested
  // spot once the button goes, and leaves again when the button comes back.
  restart.set_active(false);
  frames(1);
  EXPECT_EQ(banner_anchor(), glm::vec2(0.5f, 0.0f)) << "back where it was asked for";

  restart.set_active(true);
  frames(1);
  EXPECT_FALSE(banner_rect().overlaps(rect_of(restart))) << "a panel that opens under it";
}

TEST_F(HouseAdsOverControlsTest, ABannerWithNoClearPlaceWaitsUnseen) {
  // Full-width bars along both edges leave only the middle of the screen, the road ahead.
  engine::GameObject& bottom = button_at({0.5f, 0.0f}, {1280.0f, 80.0f});
  engine::GameObject& top = button_at({0.5f, 1.0f}, {1280.0f, 80.0f});
  bottom.get_component<engine::Button>()->interactable = false;  // a gauge counts all the same
  LogWatch log;
  ads_->ShowSmallBanner(BannerPosition::Top);
  EXPECT_FALSE(ads_->small_banner_shown());
  // The event counts banners that were seen, so a waiting banner must not log it; it appears
  // below, once the banner finds room.
  EXPECT_FALSE(log.has("event Is:: house_small_banner_shown"));

  top.set_active(false);
  frames(1);
  EXPECT_TRUE(ads_->small_banner_shown());
  EXPECT_EQ(banner_anchor(), glm::vec2(0.5f, 1.0f));
  EXPECT_TRUE(log.has("event Is:: house_small_banner_shown"));
  // Hiding withdraws the request itself, so later changes to the controls must not bring the
  // banner back.
  ads_->hideSmallBanner();
  top.set_active(true);
  frames(1);
  EXPECT_FALSE(ads_->small_banner_shown()) << "hidden stays hidden";

  // The middle is not used as a fallback for an edge banner, but it is honoured as an explicit
  // request.
  ads_->ShowSmallBanner(BannerPosition::Center);
  EXPECT_EQ(banner_anchor(), glm::vec2(0.5f, 0.5f)) << "the middle, when asked for";
}

TEST_F(HouseAdsOverControlsTest, ABackdropOrAnEmptyLabelIsNoObstacle) {
  // Stretched over the whole screen from corner to corner. If a plain image without a button
  // counted as an obstacle, no place would be left for the banner.
  engine::GameObject& dim = engine::create_ui_element(
      *canvas_, "Dim", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {}});
  dim.add_component<engine::Image>().colour = {0.0f, 0.0f, 0.0f, 0.7f};
  // Lies at the top centre, right where the banner goes, but has no text yet and so does not block
  // it.
  engine::GameObject& status = engine::create_ui_element(
      *canvas_, "Status", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {}, {500.0f, 60.0f}});
  engine::Text& line = status.add_component<engine::Text>();
  ads_->ShowSmallBanner(BannerPosition::Top);
  EXPECT_EQ(banner_anchor(), glm::vec2(0.5f, 1.0f));
  // Giving the label words turns the same rectangle into an obstacle, and the next frame moves the
  // banner away.
  line.text = "Key h is taken";
  frames(1);
  EXPECT_NE(banner_anchor(), glm::vec2(0.5f, 1.0f)) << "a line to read moves it on";
  EXPECT_FALSE(banner_rect().overlaps(rect_of(status)));
}

TEST_F(HouseAdsTest, DestroyingTheServiceMidAdReleasesTheGame) {
  bool rewarded = false;
  ads_->ShowRewardedVideo([&] { rewarded = true; });
  ASSERT_TRUE(Constantss::isAdPlaying);
  // The service goes while its video holds the game. Its destruction has to clear both flags,
  // since nothing else would end the ad, and must drop the reward callback without calling it.
  engine::destroy(ads_->game_object());
  // Runs past the video's usual end, to show that no leftover timer pays the reward.
  frames(600);
  EXPECT_FALSE(Constantss::isAdPlaying);
  EXPECT_FALSE(Constantss::isGamePaused);
  EXPECT_FALSE(rewarded);
}

}  // namespace
}  // namespace adservice
