/*
 * Checks what an ad placement does when its object is activated, deactivated or destroyed: the
 * calls that reach the ad service, the lines it logs and the analytics event built from mode and
 * level. A test builds an inactive placement from a few flags, adds a recording service if it
 * needs one, then toggles the object and compares calls and log lines in order. The current
 * placement, the mode selection and the old level are reached through statics, which the fixture
 * clears before and after each test.
 */
#include "game/ads/ShowAds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "game/frontend/mode_selection.h"
#include "game/level/text_handles.h"
#include "tests/game/ads/recording_ads.h"
#include "tests/game/log_watch.h"

namespace {

// A placement's flags, as a screen in the scene data would set them.
struct Placement {
  bool banner = false;
  bool big_banner = false;
  BannerPosition pos = BannerPosition::Top;
  bool interstitial = false;
  bool beacon = false;
  std::string prefix = "";
};

class ShowAdsTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    reset_statics();
  }
  void TearDown() override { reset_statics(); }
  // Without this a test could see the mode, level or placement of the one before, and checks that
  // expect no selection or no registered placement would depend on test order.
  static void reset_statics() {
    ShowAds::instance.reset();
    mode_selection::instance.reset();
    text_handles::old_level = 0;
  }

  engine::Scene& scene() { return engine::Engine::get().scene(); }

  // The scene owns the service, so the returned reference is good only until its object is
  // destroyed or the engine is reset.
  RecordingAds& add_service() {
    return scene().create_object("AdService").add_component<RecordingAds>();
  }
  void select_mode(int mode) {
    scene().create_object("Modes").add_component<mode_selection>().mode_number = mode;
  }
  // The placement's object, left inactive so the test decides when it shows.
  engine::GameObject& add_placement(const std::string& name, const Placement& p) {
    engine::GameObject& object = scene().create_object(name);
    object.set_active(false);
    auto& ads = object.add_component<ShowAds>();
    // The flags go in before the first activation, since activation is what acts on them.
    ads.banner = p.banner;
    ads.big_banner = p.big_banner;
    ads.banner_pos = p.pos;
    ads.interstitial = p.interstitial;
    ads.beacon = p.beacon;
    ads.beacon_ = p.prefix;
    return object;
  }
};

TEST_F(ShowAdsTest, BeaconNamesFollowModeAndLevel) {
  struct Case {
    int mode, level;
    std::string prefix, name;
  };
  // Below 10 the level is written with an underscore and a leading zero, from 10 up the digits
  // follow the mode directly: 9 gives new_citymode_09, 10 gives new_citymode10. Modes outside 0 to
  // 4 give an empty name.
  const std::vector<Case> cases = {
      {0, 9, "", "new_citymode_09"},
      {0, 10, "", "new_citymode10"},
      {1, 9, "", "new_snowmode_09"},
      {1, 10, "", "new_snowmode10"},
      {2, 9, "", "new_desertmode_09"},
      {2, 10, "", "new_desertmode10"},
      {3, 9, "", "new_parkingmode_09"},
      {3, 10, "", "new_parkingmode10"},
      {4, 9, "", "new_stuntmode_09"},
      {4, 10, "", "new_stuntmode10"},
      {1, 7, "win_", "win_new_snowmode_07"},
      {1, 12, "fail_", "fail_new_snowmode12"},
      {0, 0, "", "new_citymode_00"},
      {5, 3, "", ""},
      {-1, 3, "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShowAds::beacon_name(c.prefix, c.mode, c.level), c.name)
        << "mode " << c.mode << " level " << c.level;
}

TEST_F(ShowAdsTest, ActivationSendsThePlacementEventForTheSelectedModeAndOldLevel) {
  select_mode(2);
  text_handles::old_level = 10;
  auto& panel = add_placement("WinPanel", {.beacon = true, .prefix = "win_"});
  LogWatch log;
  panel.set_active(true);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Analytics: win_new_desertmode10"});
  panel.set_active(false);
  // The level changes while the panel is hidden; the second event must carry _09, so the name is
  // built anew at each activation.
  text_handles::old_level = 9;
  panel.set_active(true);
  EXPECT_TRUE(log.has("Analytics: win_new_desertmode_09"));
}

TEST_F(ShowAdsTest, NoPlacementEventForAModeOutsideTheFiveOrWithoutASelection) {
  auto& panel = add_placement("WinPanel", {.beacon = true});
  LogWatch log;
  panel.set_active(true);
  // The first activation ran with no selection in the scene at all; the second finds one, but its
  // mode 7 has no name. Neither may send an event.
  select_mode(7);
  panel.set_active(false);
  panel.set_active(true);
  EXPECT_TRUE(log.starting_with("Analytics").empty());
}

TEST_F(ShowAdsTest, ABannerPlacementHidesBothBannersThenShowsItsOwn) {
  struct Case {
    bool big;
    BannerPosition pos;
    std::string shown;
  };
  for (const auto& c : std::vector<Case>{{true, BannerPosition::BottomRight, "ShowMediumBanner 5"},
                                         {false, BannerPosition::Center, "ShowSmallBanner 6"}}) {
    // Each row gets a fresh scene, so the service and panel of the row before cannot add calls or
    // log lines.
    engine::Engine::reset();
    RecordingAds& ads = add_service();
    auto& panel = add_placement("FailPanel", {.banner = true, .big_banner = c.big, .pos = c.pos});
    LogWatch log;
    panel.set_active(true);
    // The order matters: a hide that came after the show would take the new banner down again. The
    // number in the last entry is the position as an integer.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"HideSmall", "HideMedium", c.shown}));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"show bannerFailPanel"});
  }
}

TEST_F(ShowAdsTest, EveryDeactivationHidesBothBannersWhateverTheFlags) {
  RecordingAds& ads = add_service();
  auto& plain = add_placement("Plain", {});
  auto& with_banner = add_placement("WithBanner", {.banner = true});
  plain.set_active(true);
  EXPECT_TRUE(ads.calls.empty()) << "a placement without flags shows nothing";
  for (engine::GameObject* panel : {&plain, &with_banner}) {
    panel->set_active(true);
    // Activating the banner placement makes hide calls of its own, so the list is emptied here to
    // leave only those of the deactivation.
    ads.calls.clear();
    panel->set_active(false);
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"HideSmall", "HideMedium"})) << panel->name;
  }
  plain.set_active(true);
  ads.calls.clear();
  // The destruction is carried out by the frame that follows. Two pairs of hides are expected, one
  // for the deactivation and one for the destruction, so hiding has to bear being repeated.
  engine::destroy(&plain);
  engine::Engine::get().frame(1.0 / 60.0);
  EXPECT_EQ(ads.calls,
            (std::vector<std::string>{"HideSmall", "HideMedium", "HideSmall", "HideMedium"}))
      << "deactivated, then destroyed";
}

TEST_F(ShowAdsTest, AnInterstitialOnEveryActivation) {
  RecordingAds& ads = add_service();
  auto& panel = add_placement("Pause", {.interstitial = true});
  LogWatch log;
  for (int i = 0; i < 3; ++i) {
    panel.set_active(true);
    panel.set_active(false);
  }
  // Counted rather than compared as a list, because each deactivation puts two hide calls between
  // the interstitials.
  EXPECT_EQ(std::count(ads.calls.begin(), ads.calls.end(), "ShowInterstitial"), 3);
  EXPECT_EQ(log.count("show interstitial"), 3);
}

TEST_F(ShowAdsTest, WithoutAServiceTheLinesAndTheEventStillGoOut) {
  select_mode(0);
  text_handles::old_level = 4;
  auto& panel = add_placement("Win", {.banner = true, .interstitial = true, .beacon = true});
  LogWatch log;
  panel.set_active(true);
  panel.set_active(false);
  // This also fixes the order within one activation: banner line, interstitial line, then the
  // event.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"show bannerWin", "show interstitial",
                                                   "Analytics: new_citymode_04"}));
}

TEST_F(ShowAdsTest, ADestroyedServiceCountsAsAbsent) {
  RecordingAds& ads = add_service();
  auto& panel = add_placement("Win", {.interstitial = true});
  panel.set_active(true);
  ASSERT_EQ(ads.calls, std::vector<std::string>{"ShowInterstitial"});
  // Hidden before the service goes, so that the next activation is the first to meet its absence.
  panel.set_active(false);
  engine::destroy(ads.game_object());
  engine::Engine::get().frame(1.0 / 60.0);
  // The ads reference dangles by now; what follows reads only the log and the placement's handle.
  LogWatch log;
  panel.set_active(true);
  EXPECT_EQ(ShowAds::instance->mediationHandler.get(), nullptr);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"show interstitial"});
}

TEST_F(ShowAdsTest, TheLastCreatedPlacementIsRegistered) {
  add_placement("A", {});
  auto& b = add_placement("B", {});
  ASSERT_EQ(ShowAds::instance, nullptr) << "inactive objects are not created yet";
  b.set_active(true);
  // Only B has been activated, so B is the one registered, although A was created first.
  EXPECT_EQ(ShowAds::instance.get(), b.get_component<ShowAds>());
}

TEST_F(ShowAdsTest, TheRewardedVideoOfAPlacementGrantsNothingAndOutlivesIt) {
  RecordingAds& ads = add_service();
  auto& panel = add_placement("Shop", {});
  panel.set_active(true);
  panel.get_component<ShowAds>()->show_rewarded_video();
  ASSERT_EQ(ads.calls.back(), "ShowRewardedVideo");
  engine::destroy(&panel);
  engine::Engine::get().frame(1.0 / 60.0);
  // The recorder still holds the callback after the placement's object has been destroyed.
  ASSERT_TRUE(ads.reward);
  ads.reward();  // the placement is gone: the callback must not reach it
}

}  // namespace
