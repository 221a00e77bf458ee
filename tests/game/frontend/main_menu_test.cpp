// The main menu: the coin label follows the store every frame, and Play sends
// its analytics event before its loading screen opens.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/time/clock.h"
#include "engine/ui/text.h"
#include "game/frontend/MainMenu_Manager.h"
#include "tests/game/frontend/frontend_fixture.h"
#include "tests/game/log_watch.h"

namespace {

using frontend_test::FrontendTest;

// Remembers the last diagnostic line written before its object was shown.
class LastLineOnShow : public engine::Component {
 public:
  std::string seen;
  void on_enable() override {
    const size_t count = engine::logged_count();
    const auto last = count ? engine::logged_since(count - 1) : std::vector<std::string>{};
    seen = last.empty() ? "" : last.back();
  }
};

class MainMenu : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    engine::GameObject& screen = inactive("MainMenu");
    menu = &screen.add_component<MainMenu_Manager>();
    label = &child("Coins", screen).add_component<engine::Text>();
    menu->coins.reset(label);
    engine::GameObject& loading = inactive("Loading");
    shown = &loading.add_component<LastLineOnShow>();
    menu->loading.reset(&loading);
    engine::Time::set_time_scale(0.0f);  // as a paused level leaves it
    screen.set_active(true);
  }

  MainMenu_Manager* menu = nullptr;
  engine::Text* label = nullptr;
  LastLineOnShow* shown = nullptr;
};

TEST_F(MainMenu, TheCoinLabelShowsTheStoredBalanceWithoutABlankEveryFrame) {
  EXPECT_FLOAT_EQ(engine::Time::time_scale(), 1.0f);
  for (int coins : {0, 250, 1500}) {
    engine::store().set_int(game::kCoinsKey, coins);
    frames(1);
    EXPECT_EQ(label->text, std::to_string(coins));
  }
}

TEST_F(MainMenu, PlaySendsItsEventBeforeTheLoadingScreenOpens) {
  LogWatch log;
  menu->play_game();
  EXPECT_TRUE(shown->game_object()->active_self());
  EXPECT_EQ(shown->seen, "Analytics: play");
  EXPECT_EQ(log.count("Analytics: play"), 1);
}

}  // namespace
