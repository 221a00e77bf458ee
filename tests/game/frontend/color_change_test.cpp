/*
 * Plays through the paint booth of a garage stop: the bus is parked, a paint is picked, it shows
 * ten seconds later, and OK hands the bus back. The fixture drives the route scene up to the point
 * where the paint panel is open. From there bus_color_change hides the panel and starts the orbit
 * and the effect until the wait is over, and ok_ closes the booth and brings up the success
 * screen. The waits are counted in frames, so each test steps to just before or just after the
 * moment it checks.
 */
#include "game/frontend/color_change.h"

#include <memory>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "tests/game/level/route_scene.h"

namespace {

using engine::GameObject;
using route_test::RouteScene;

// The route scene's garage stop with a paint shop on the level controller's objects.
class PaintShop : public RouteScene {
 protected:
  void SetUp() override {
    RouteScene::SetUp();
    // The instance and the chosen paint are static and would carry over from the test before.
    color_change::instance.reset();
    color_change::index_ = 0;
    paint = std::make_shared<engine::Material>("bus1_paint");
    handler->materials_ = {paint};
    for (const char* name : {"white", "paint_stripe", "paint_twotone"})
      handler->textures.push_back(engine::TextureLibrary::get().require(name));
    effect = &object("PaintEffect", nullptr, false);
    ok = &object("PaintOk", paint_panel, false);
    shop = &object("PaintShop").add_component<color_change>();
    shop->bus = {bus};
    shop->particles_ = effect;
    shop->ok_btn = ok;
    garage = add_stop(30.0f, true, /*garage=*/true);
    start_level();
    // A full dwell indicator replaces the wait at the stop, so entering the stand opens the paint
    // panel within the next three frames.
    dwell->set_fill_amount(1.0f);
    enter(*garage.stand);
    game().frames(3);
  }
  void TearDown() override {
    // The OK test leaves time at a hundredth of its speed.
    engine::Time::set_time_scale(1.0f);
    RouteScene::TearDown();
  }
  std::shared_ptr<engine::Texture> texture(int i) const {
    return handler->textures[static_cast<size_t>(i)];
  }
  // Rounds to whole frames: 9.9 s are 594 and 0.2 s are 12, which together cross the 600 of the
  // ten-second wait.
  void seconds(double s) { game().frames(static_cast<int>(s * 60.0 + 0.5), kFrame); }

  std::shared_ptr<engine::Material> paint;
  GameObject* effect = nullptr;
  GameObject* ok = nullptr;
  color_change* shop = nullptr;
  route_test::Stop garage{};
};

TEST_F(PaintShop, APaintShowsTenSecondsLaterWithThePanelAndTheOkButton) {
  ASSERT_TRUE(paint_panel->active_self());
  EXPECT_EQ(color_change::instance.get(), shop);
  shop->bus_color_change(1);
  EXPECT_FALSE(paint_panel->active_self());
  EXPECT_TRUE(orbit->enabled());
  EXPECT_TRUE(effect->active_self());
  seconds(9.9);
  EXPECT_NE(paint->main_texture(), texture(1));
  EXPECT_FALSE(ok->active_self());
  seconds(0.2);
  EXPECT_EQ(paint->main_texture(), texture(1));
  EXPECT_TRUE(paint_panel->active_self());
  EXPECT_FALSE(orbit->enabled());
  EXPECT_FALSE(effect->active_self());
  EXPECT_TRUE(ok->active_self());
}

TEST_F(PaintShop, PaintingTwiceBeforeOkLeavesTheSecondPaint) {
  shop->bus_color_change(1);
  seconds(10.1);
  shop->bus_color_change(2);
  seconds(10.1);
  EXPECT_EQ(color_change::index_, 2);
  EXPECT_EQ(paint->main_texture(), texture(2));
}

// A bus the shop has no paint for (a bus missing from its list, a paint number the bus
// lacks) keeps its paint, but the panel and OK still come back: the bus is never held
// in the booth for good.
TEST_F(PaintShop, WithoutAPaintForTheBusThePanelAndOkStillComeBack) {
  // Compared by pointer, so even an equal copy of the texture would count as a repaint.
  const std::shared_ptr<engine::Texture> before = paint->main_texture();
  struct Case {
    std::vector<engine::Ref<GameObject>> buses;
    int number;
  };
  for (const Case& c : {Case{{}, 1}, Case{{bus}, 7}, Case{{bus}, -1}}) {
    shop->bus = c.buses;
    // The round before left OK showing; unless it is hidden again, the check below would pass
    // without the shop doing anything.
    ok->set_active(false);
    shop->bus_color_change(c.number);
    seconds(10.1);
    EXPECT_EQ(paint->main_texture(), before) << c.number;
    EXPECT_TRUE(paint_panel->active_self()) << c.number;
    EXPECT_TRUE(ok->active_self()) << c.number;
    EXPECT_FALSE(orbit->enabled()) << c.number;
  }
}

TEST_F(PaintShop, OkGivesTheBusBackAndCompletesThreeRealSecondsLaterAtTimeScaleOneHundredth) {
  shop->bus_color_change(1);
  seconds(10.1);
  // Three seconds of scaled time would now take 300 real ones, so success after 3.05 s shows that
  // the wait runs in real time.
  engine::Time::set_time_scale(0.01f);
  shop->ok_();
  EXPECT_FALSE(TimeController::isGamePaused);
  EXPECT_EQ(dwell->fill_amount(), 0.0f);
  EXPECT_FALSE(paint_panel->active_self());
  EXPECT_TRUE(controls->active_self());
  EXPECT_TRUE(minimap->active_self());
  EXPECT_FALSE(bus_frozen());
  seconds(2.95);
  EXPECT_FALSE(success->active_self());
  seconds(0.1);
  EXPECT_TRUE(success->active_self());
}

}  // namespace
