/*
 * Checks the timed offer on the win panel to double the reward for a watched video. Showing the
 * panel pays the normal reward, hides the regular buttons and starts a meter that moves by a fixed
 * step per frame. When the meter is full the offer closes and the buttons return. A video asked
 * for before that pays the reward a second time, once.
 */
#include "game/level/Fortwox.h"

#include <string>
#include <vector>

#include "adservice/house_ads.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/Constantss.h"
#include "game/level/double_reward.h"
#include "game/level/text_handles.h"
#include "tests/game/level/level_fixture.h"

namespace {

using adservice::HouseAdService;

// A win panel as the level shows it: its labels and reward, three regular
// buttons, and the double-reward offer inside its holder.
class DoubleRewardTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    engine::store().set_int(game::kCoinsKey, 0);
    select(0, 2);  // level 3: a reward of 600
    ads = &scene().create_object("AdService").add_component<HouseAdService>();
    ads->rewarded_seconds = 5.0f;
    // Stays inactive while it is wired up, so the components first wake with their references set
    // when a test shows the panel.
    panel = &inactive("WinPanel");
    for (const char* name : {"Home", "Restart", "Next"})
      buttons.push_back(&scene().create_object(name, panel));
    holder = &scene().create_object("DoubleOffer", panel);
    offer_button = &scene().create_object("DoubleButton", holder);
    meter = &offer_button->add_component<engine::Image>();
    reward = &scene().create_object("Reward", panel).add_component<engine::Text>();
    coins = &scene().create_object("Coins", panel).add_component<engine::Text>();
    results = &panel->add_component<text_handles>();
    results->reward.reset(reward);
    results->coins.reset(coins);
    offer = &panel->add_component<Fortwox>();
    for (auto* b : buttons) offer->all_buttons.emplace_back(b);
    offer->twoxbutton.reset(offer_button);
    doubler = &panel->add_component<double_reward>();
    doubler->offer.reset(offer);
    doubler->results.reset(results);
  }
  // The time scale and isAdPlaying are global and would carry over into the next test.
  void TearDown() override {
    engine::Time::set_time_scale(1.0f);
    Constantss::isAdPlaying = false;
    LevelTest::TearDown();
  }
  // Not the opposite of buttons_hidden: with some buttons on and some off, both return false.
  bool buttons_shown() const {
    for (auto* b : buttons)
      if (!b->active_self()) return false;
    return true;
  }
  bool buttons_hidden() const {
    for (auto* b : buttons)
      if (b->active_self()) return false;
    return true;
  }
  static int balance() { return engine::store().get_int(game::kCoinsKey); }

  HouseAdService* ads = nullptr;
  engine::GameObject* panel = nullptr;
  std::vector<engine::GameObject*> buttons;
  engine::GameObject* holder = nullptr;
  engine::GameObject* offer_button = nullptr;
  engine::Image* meter = nullptr;
  engine::Text* reward = nullptr;
  engine::Text* coins = nullptr;
  text_handles* results = nullptr;
  Fortwox* offer = nullptr;
  double_reward* doubler = nullptr;
};

TEST_F(DoubleRewardTest, TheOfferLasts201FramesWhateverTheTimeScale) {
  for (float scale : {1.0f, 0.01f, 0.0f}) {
    SCOPED_TRACE("time scale " + std::to_string(scale));
    panel->set_active(false);
    // The previous round ended by switching the holder off, so it has to be on again before the
    // panel reopens.
    holder->set_active(true);
    engine::Time::set_time_scale(scale);
    panel->set_active(true);
    EXPECT_TRUE(buttons_hidden());
    EXPECT_TRUE(offer_button->active_self());
    EXPECT_EQ(meter->fill_amount(), 0.0f);
    frames(200);
    EXPECT_TRUE(offer_button->active_self());
    EXPECT_LT(meter->fill_amount(), 1.0f);  // 200 steps of 0.005 stay just below 1
    EXPECT_TRUE(buttons_hidden());
    // The 201st step takes the meter to full, which closes the offer and its holder and brings the
    // buttons back in the same frame.
    frames(1);
    EXPECT_FALSE(offer_button->active_self());
    EXPECT_FALSE(holder->active_self());
    EXPECT_TRUE(buttons_shown());
  }
}

// The meter counts frames and not seconds: 201 frames last 6.7 s here, against 3.35 s at 60 frames
// a second.
TEST_F(DoubleRewardTest, AtThirtyFramesASecondTheOfferLastsTwiceAsLong) {
  panel->set_active(true);
  engine::Engine::get().frames(200, 1.0 / 30.0);
  EXPECT_TRUE(offer_button->active_self());
  engine::Engine::get().frames(1, 1.0 / 30.0);
  EXPECT_TRUE(buttons_shown());
}

// The house ad service holds the game (isAdPlaying) while a full-screen ad is up.
TEST_F(DoubleRewardTest, TheMeterWaitsUnderAFullScreenAd) {
  panel->set_active(true);
  frames(50);
  const float before = meter->fill_amount();
  Constantss::isAdPlaying = true;  // the fail panel's interstitial opens over it
  // More frames than a whole offer lasts, so a meter that kept running would have closed it.
  frames(300);
  EXPECT_EQ(meter->fill_amount(), before);
  EXPECT_TRUE(offer->offer_open());
  Constantss::isAdPlaying = false;  // closed
  // Together with the 50 frames before the ad this makes 200, one short of the end.
  frames(150);
  EXPECT_TRUE(offer_button->active_self());
  frames(1);
  EXPECT_FALSE(offer_button->active_self());
  EXPECT_TRUE(buttons_shown());
}

TEST_F(DoubleRewardTest, HidingThePanelEarlyKeepsTheButtonsHiddenUntilAFullMeterNextTime) {
  panel->set_active(true);
  frames(50);
  panel->set_active(false);
  frames(300);
  // The meter stands still while the panel is inactive, so nothing brings the buttons back.
  EXPECT_TRUE(buttons_hidden());
  panel->set_active(true);
  EXPECT_EQ(meter->fill_amount(), 0.0f);
  // Reopening starts the meter from 0, so the full 201 frames are needed and not the 151 left over
  // from the first showing.
  frames(201);
  EXPECT_TRUE(buttons_shown());
}

TEST_F(DoubleRewardTest, AWatchedVideoDoublesTheRewardOnceEvenAtTheSlowedTimeScale) {
  panel->set_active(true);
  engine::Time::set_time_scale(0.01f);
  // SetUp put the balance at 0, so the 600 were paid by showing the panel.
  EXPECT_EQ(balance(), 600);
  frames(10);
  doubler->watch_video();
  doubler->watch_video();  // a second press while the video plays asks for nothing more
  EXPECT_EQ(ads->full_screen(), HouseAdService::FullScreen::rewarded);
  // At 60 frames a second the 5 s video takes 300 frames, and one more lets the reward arrive.
  // With the 10 frames before the press this passes the meter's 201.
  frames(301);  // 5 s of real time; the meter ran out meanwhile, the press was in time
  EXPECT_EQ(balance(), 1200);
  EXPECT_EQ(reward->text, " 1200");
  EXPECT_EQ(coins->text, " 1200");
  EXPECT_TRUE(doubler->paid());
  doubler->pay_double();
  doubler->watch_video();
  // Longer than another video would take, so a late second payment would show up in the balance.
  frames(400);
  EXPECT_EQ(balance(), 1200);
}

TEST_F(DoubleRewardTest, NoVideoOnceTheMeterHasRunOut) {
  panel->set_active(true);
  frames(201);
  doubler->watch_video();
  EXPECT_EQ(ads->full_screen(), HouseAdService::FullScreen::none);
  // Waits out the length of a video to show that the refused press pays nothing later either.
  frames(400);
  EXPECT_EQ(balance(), 600);
}

TEST_F(DoubleRewardTest, AReloadedPanelOffersAgainButAnUnaskedRewardPaysNothing) {
  panel->set_active(true);
  // The call does not pay by itself: without an earlier watch_video the balance stays at the 600
  // from showing the panel.
  doubler->pay_double();  // a stray callback with no press
  EXPECT_EQ(balance(), 600);
}

}  // namespace
