// The garage: browsing with wrap-around and the drives between the waiting and
// show places, the buy and select buttons with the price and owned badges,
// purchases, painting, Select into the mode's level, and the camera's glide.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frontend/StoreCamera.h"
#include "game/frontend/bus_material.h"
#include "game/frontend/paint_swatch.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace {

using engine::GameObject;
using frontend_test::FrontendTest;

// A bus drives 7 units along z between these two places.
constexpr float kWaitZ = -4.0f;
constexpr float kShowZ = 3.0f;

// Builds a whole garage screen in code. build() leaves the screen inactive so that a test can
// still change the store or the chosen bus; show() then opens it and runs one frame. The buses
// stand outside the screen and wake during build(), so the first drive starts before show().
class Garage : public FrontendTest {
 protected:
  // A garage of `count` buses priced 1000 each (bus 0 free), bus 0 driving in
  // first; built inactive, shown by show().
  void build(int count = 5) {
    // The shared reset does not clear this static, and some tests build several garages in a row.
    bus_material::instance.reset();
    screen = &inactive("Garage");
    garage = &screen->add_component<Bus_selection>();
    camera = &scene().create_object("GarageCamera").add_component<StoreCamera>();
    garage->camera_.reset(camera);
    for (int i = 0; i < count; ++i) add_bus(i);
    for (const char* name : {"NotEnough", "Particles", "BackColour", "PriceTag", "Owned",
                             "BackLoading", "Panel", "Browse"}) {
      GameObject& o = child(name, *screen);
      o.set_active(false);
      objects[name] = &o;
    }
    garage->notenough_coins.reset(objects["NotEnough"]);
    garage->particles_.reset(objects["Particles"]);
    garage->back_color.reset(objects["BackColour"]);
    garage->price_parent.reset(objects["PriceTag"]);
    garage->owned.reset(objects["Owned"]);
    garage->loading_back.reset(objects["BackLoading"]);
    garage->color_s.emplace_back(objects["Panel"]);
    // The browsing controls are the one named object that starts visible; customise_ hides them
    // and color_panel_off brings them back.
    objects["Browse"]->set_active(true);
    garage->buses.emplace_back(objects["Browse"]);
    // The empty entry keeps the list index equal to the bus number.
    garage->bus_locks.emplace_back();  // bus 0 has no badge
    // Four badges whatever the count, so in the larger garages the buses from 5 up have none.
    for (int bus = 1; bus <= 4; ++bus) garage->bus_locks.emplace_back(&child("Badge", *screen));
    // The index in this list is the mode number that Select goes by.
    for (int mode = 0; mode < 5; ++mode) {
      GameObject& loading = child("Loading" + std::to_string(mode), *screen);
      loading.set_active(false);
      garage->loading.emplace_back(&loading);
    }
    GameObject& coins = child("Coins", *screen);
    coin_label = &coins.add_component<engine::Text>();
    garage->coins.reset(&coins);
    buy = &child("Buy", *screen);
    buy->set_active(false);
    select = &child("Select", *screen);
    garage->buy_btn.reset(buy);
    garage->sel_btn.reset(select);
  }

  void add_bus(int i) {
    const float x = 14.0f * static_cast<float>(i);
    GameObject& wait = scene().create_object("Wait" + std::to_string(i));
    wait.transform().set_local_position({x, 0, kWaitZ});
    GameObject& stage = scene().create_object("Stage" + std::to_string(i));
    stage.transform().set_local_position({x, 0, kShowZ});
    // Inactive while its fields are filled in: first_bus starts the drive as soon as the model
    // wakes, and that needs both places, the lights and the horn.
    GameObject& model = inactive("Bus" + std::to_string(i));
    model.transform().set_local_position({x, 0.5f, kWaitZ});
    auto& look = model.add_component<bus_material>();
    look.first_bus = i == 0;
    look.posStart.reset(&wait);
    look.posEnd.reset(&stage);
    look.head_lights.reset(&child("HeadLights", model));
    auto& horn = child("Horn", model).add_component<engine::AudioSource>();
    // Keeps play_count at zero until a drive sounds the horn.
    horn.play_on_awake = false;
    look.horn_sound.reset(&horn);
    // Two materials, so that a repaint which reaches just the first one is noticed.
    look.bus_materials = {std::make_shared<engine::Material>("body"),
                          std::make_shared<engine::Material>("roof")};
    // The names, such as bus3_paint2, are what the paint sample test expects to find in its image.
    for (int p = 0; p < 3; ++p)
      look.bus_textures.push_back(std::make_shared<engine::Texture>(
          "bus" + std::to_string(i) + "_paint" + std::to_string(p), 1, 1));
    // Wakes the bus with everything in place; bus 0 sets off here.
    model.set_active(true);
    garage->bus_models.emplace_back(&model);

    GameObject& label = child("Price" + std::to_string(i), *screen);
    auto& price = label.add_component<engine::Text>();
    // buy_ reads the price from this text, so a test can change the price by rewriting the label.
    price.text = i == 0 ? "0" : "1000";
    label.set_active(i == 0);
    garage->price.emplace_back(&price);

    GameObject& view = scene().create_object("View" + std::to_string(i));
    view.transform().set_position({x + 10.0f, 4.0f, 15.0f});
    view.transform().set_euler_angles({10.0f, 35.0f, 0.0f});
    garage->cam_pos.emplace_back(&view);
  }

  void show() {
    screen->set_active(true);
    frames(1);
  }

  bus_material& bus(int i) {
    return *garage->bus_models[static_cast<size_t>(i)]->get_component<bus_material>();
  }
  float z_of(int i) { return bus(i).game_object()->transform().local_position().z; }
  bool price_shown(int i) {
    return garage->price[static_cast<size_t>(i)]->game_object()->active_self();
  }
  bool lights_on(int i) { return bus(i).head_lights->active_self(); }

  // The look of the shown bus once a frame has passed: buy or select, price or owned.
  void expect_for_sale(bool for_sale) {
    EXPECT_EQ(buy->active_self(), for_sale);
    EXPECT_EQ(select->active_self(), !for_sale);
    EXPECT_EQ(objects["PriceTag"]->active_self(), for_sale);
    EXPECT_EQ(objects["Owned"]->active_self(), !for_sale);
  }

  GameObject* screen = nullptr;
  Bus_selection* garage = nullptr;
  StoreCamera* camera = nullptr;
  engine::Text* coin_label = nullptr;
  GameObject* buy = nullptr;
  GameObject* select = nullptr;
  std::map<std::string, GameObject*> objects;
};

TEST_F(Garage, AFreshStoreShowsBusZeroOwnedAndEveryOtherBusForSaleBehindItsBadge) {
  build();
  show();
  // The label puts a space before the number.
  EXPECT_EQ(coin_label->text, " 0");
  expect_for_sale(false);
  for (int bus = 1; bus <= 4; ++bus) EXPECT_TRUE(garage->bus_locks[bus]->active_self());
  for (int shown = 1; shown < 5; ++shown) {
    SCOPED_TRACE(shown);
    garage->right();
    frames(1);
    expect_for_sale(true);
    // Browsing must hide the label of the bus before as well as show the new one.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(price_shown(i), i == shown);
  }
}

TEST_F(Garage, TheFirstBusDrivesInWithItsLightsOnWhenTheGarageOpens) {
  build();
  EXPECT_FALSE(lights_on(1));
  EXPECT_TRUE(lights_on(0));
  EXPECT_EQ(bus_material::instance.get(), &bus(4));  // the last one activated
  seconds(0.4);
  // One frame covers 7 / 0.8 / 60 = 0.146 units, so the tolerance allows the timing to be one
  // frame out.
  EXPECT_NEAR(z_of(0), (kWaitZ + kShowZ) / 2, 0.15f);  // constant speed over 0.8 s
  seconds(0.5);
  EXPECT_FLOAT_EQ(z_of(0), kShowZ);
  // Both places lie at height 0 and the model at 0.5, so the drive must not take over their
  // height.
  EXPECT_FLOAT_EQ(bus(0).game_object()->transform().local_position().y, 0.5f);
  EXPECT_FALSE(bus(0).first_bus);
}

TEST_F(Garage, BrowsingWrapsAroundBothWaysAndSwapsTheHeadLights) {
  struct Case {
    int from;
    bool rightwards;
    int to;
  };
  for (const Case& c : {Case{4, true, 0}, Case{0, false, 4}, Case{2, true, 3}, Case{2, false, 1}}) {
    SCOPED_TRACE(testing::Message() << c.from << (c.rightwards ? " right" : " left"));
    // SetUp ran once for the whole test, so each case makes its own fresh engine. The starting bus
    // is set after reset_state, which zeroes the counter, and before the garage opens.
    engine::Engine::reset();
    reset_state();
    Bus_selection::counter = c.from;
    build();
    show();
    c.rightwards ? garage->right() : garage->left();
    EXPECT_EQ(Bus_selection::counter, c.to);
    EXPECT_EQ(garage->last_bus, c.from);
    EXPECT_TRUE(lights_on(c.to));
    EXPECT_FALSE(lights_on(c.from));
    EXPECT_EQ(camera->target.get(), garage->cam_pos[static_cast<size_t>(c.to)].get());
    // Longer than the 0.8 s drive, so both buses have arrived.
    seconds(1.0);
    EXPECT_FLOAT_EQ(z_of(c.to), kShowZ);
    EXPECT_FLOAT_EQ(z_of(c.from), kWaitZ);
  }
}

TEST_F(Garage, TwoQuickStepsTurnTheFirstIncomingBusBackToItsWaitingPlace) {
  build();
  seconds(1.0);  // bus 0 on show
  show();
  garage->right();
  seconds(0.2);
  // A quarter of the drive is done, so bus 1 is about 1.75 units out of its waiting place.
  const float part_way = z_of(1);
  EXPECT_GT(part_way, kWaitZ);
  // Bus 1 is now the one leaving and has to turn round where it is; if its first drive went on, it
  // would end at the show place.
  garage->right();
  seconds(0.2);
  EXPECT_LT(z_of(1), part_way);  // reversing
  seconds(1.0);
  EXPECT_FLOAT_EQ(z_of(0), kWaitZ);
  EXPECT_FLOAT_EQ(z_of(1), kWaitZ);
  EXPECT_FLOAT_EQ(z_of(2), kShowZ);
  EXPECT_EQ(Bus_selection::counter, 2);
}

TEST_F(Garage, EveryDriveSoundsTheHornOneSecondLater) {
  build();
  show();
  seconds(1.05);
  // 1.05 s have passed since the drive that began in build(), so its delayed horn has already
  // sounded.
  const int before = bus(0).horn_sound->play_count();
  EXPECT_EQ(before, 1);  // the drive in
  garage->right();
  // Just short of the second; the 0.2 s below carry it past.
  seconds(0.9);
  EXPECT_EQ(bus(1).horn_sound->play_count(), 0);
  EXPECT_EQ(bus(0).horn_sound->play_count(), before);
  seconds(0.2);
  EXPECT_EQ(bus(1).horn_sound->play_count(), 1);
  EXPECT_EQ(bus(0).horn_sound->play_count(), before + 1);  // the drive back too
}

TEST_F(Garage, ChoosingABusDirectlyKeepsTheLightsAndTheLastBus) {
  build();
  show();
  seconds(1.0);
  // Unlike right() and left(), a direct choice leaves last_bus and the head lights as they were,
  // though the buses do swap places.
  garage->active_bus(3);
  EXPECT_EQ(Bus_selection::counter, 3);
  EXPECT_EQ(garage->last_bus, 0);
  EXPECT_TRUE(lights_on(0));
  EXPECT_FALSE(lights_on(3));
  EXPECT_TRUE(price_shown(3));
  EXPECT_FALSE(price_shown(0));
  seconds(1.0);
  EXPECT_FLOAT_EQ(z_of(3), kShowZ);
  EXPECT_FLOAT_EQ(z_of(0), kWaitZ);
  frames(1);
  expect_for_sale(true);
  // Bus 3 is now both the bus leaving and the bus arriving, and the drive back to the waiting
  // place is the one that lasts.
  garage->active_bus(3);  // the same bus again: the second drive wins
  seconds(1.0);
  EXPECT_FLOAT_EQ(z_of(3), kWaitZ);
}

TEST_F(Garage, APurchaseNeedsTheWholePriceAndWritesOnlyWhenItSucceeds) {
  struct Case {
    int balance;
    std::string price;
    bool bought, too_few_coins;
    int coins_after;
  };
  // A price label that is not a whole number makes the purchase do nothing.
  const Case cases[] = {{1000, "1000", true, false, 0},
                        {999, "1000", false, true, 999},
                        {5000, " 1500 ", true, false, 3500},
                        {5000, "15OO", false, false, 5000},
                        {5000, "", false, false, 5000}};
  // The first two rows stand on either side of the exact price. Spaces round a number are
  // accepted, while letters O in place of zeros or an empty label stop the purchase without the
  // message about too few coins.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.balance << " for '" << c.price << "'");
    engine::Engine::reset();
    reset_state();
    build();
    engine::store().set_int(game::kCoinsKey, c.balance);
    show();
    garage->right();
    garage->price[1]->text = c.price;
    garage->buy_();
    // The key number is one above the bus index: bus 1 is kept under Vehicle2.
    EXPECT_EQ(engine::store().get_int("Vehicle2"), c.bought ? 1 : 0);
    EXPECT_EQ(engine::store().get_int(game::kCoinsKey), c.coins_after);
    EXPECT_EQ(buy->active_self(), !c.bought);
    EXPECT_EQ(select->active_self(), c.bought);
    EXPECT_EQ(objects["NotEnough"]->active_self(), c.too_few_coins);
    // The buttons change inside buy_, but the coin label and the owned badge are refreshed by the
    // next frame.
    frames(1);
    EXPECT_EQ(coin_label->text, " " + std::to_string(c.coins_after));
    EXPECT_EQ(objects["Owned"]->active_self(), c.bought);
  }
}

TEST_F(Garage, EachBusFollowsItsOwnKeyAndTheBadgesOnlyOnTheNextVisit) {
  // Six buses, so that the last one is owned by its key while having no badge of its own.
  build(6);
  engine::store().set_int("Vehicle6", 1);  // bus 5
  show();
  // Owning bus 5 must not open the badge of another bus.
  for (int bus = 1; bus <= 4; ++bus) EXPECT_TRUE(garage->bus_locks[bus]->active_self());
  for (int shown = 1; shown <= 5; ++shown) {
    SCOPED_TRACE(shown);
    garage->right();
    frames(2);  // the badge follows the buttons a frame later
    expect_for_sale(shown != 5);
  }
  // Written while the garage is open: the badge stays until the screen is closed and opened again
  // below.
  engine::store().set_int("Vehicle3", 1);
  EXPECT_TRUE(garage->bus_locks[2]->active_self());
  screen->set_active(false);
  show();
  EXPECT_FALSE(garage->bus_locks[2]->active_self());
  EXPECT_TRUE(garage->bus_locks[1]->active_self());
}

TEST_F(Garage, ABusNumberedTenOrMoreShowsForSaleAgainAfterItsPurchase) {
  build(12);
  // Enough for both purchases at 1000 each.
  engine::store().set_int(game::kCoinsKey, 5000);
  show();
  for (int bus : {9, 10}) {
    SCOPED_TRACE(bus);
    garage->active_bus(bus);
    garage->buy_();
    frames(1);
    expect_for_sale(false);
    garage->active_bus(0);
    garage->active_bus(bus);
    frames(2);  // the badge follows the buttons a frame later
    expect_for_sale(bus >= 10);
  }
}

TEST_F(Garage, PaintingRestartsTheEffectAndRepaintsOnlyTheShownBus) {
  build();
  show();
  garage->right();
  garage->customise_();
  EXPECT_TRUE(objects["Panel"]->active_self());
  EXPECT_FALSE(objects["Browse"]->active_self());
  EXPECT_FALSE(objects["BackColour"]->active_self());
  garage->bus_color_change(2);
  EXPECT_TRUE(objects["Particles"]->active_self());
  // The paint has to reach both materials of the shown bus, while bus 0 keeps its materials
  // without a texture.
  for (const auto& material : bus(1).bus_materials)
    EXPECT_EQ(material->main_texture(), bus(1).bus_textures[2]);
  for (const auto& material : bus(0).bus_materials) EXPECT_EQ(material->main_texture(), nullptr);
  // Each bus has three paints, numbers 0 to 2.
  garage->bus_color_change(7);  // no such paint: the bus keeps its look
  EXPECT_EQ(bus(1).bus_materials[0]->main_texture(), bus(1).bus_textures[2]);
  garage->color_panel_off();
  EXPECT_FALSE(objects["Panel"]->active_self());
  EXPECT_TRUE(objects["Browse"]->active_self());
  EXPECT_FALSE(objects["BackColour"]->active_self());
}

TEST_F(Garage, APaintSampleShowsThatPaintOfTheBusBeingShown) {
  build();
  // A child of the panel, so the sample is inactive until customise_ opens the panel, and the
  // first sprite is checked after that.
  GameObject& chip = child("Swatch", *objects["Panel"]);
  auto& image = chip.add_component<engine::Image>();
  auto& swatch = chip.add_component<paint_swatch>();
  swatch.garage.reset(garage);
  swatch.paint = 2;
  show();
  garage->customise_();
  frames(1);
  EXPECT_EQ(image.sprite, "bus0_paint2");
  garage->active_bus(3);
  frames(1);
  EXPECT_EQ(image.sprite, "bus3_paint2");
  swatch.paint = 9;  // a paint the bus lacks: the sample stays as it was
  frames(1);
  EXPECT_EQ(image.sprite, "bus3_paint2");
}

TEST_F(Garage, SelectOpensTheSelectedModesLoadingScreenWithTheShownBus) {
  scene().create_object("ModeScreen").add_component<mode_selection>();
  // Works through the instance that the component set when it was added the line before;
  // reset_state had cleared it.
  mode_selection::instance->mode_index(3);
  build();
  show();
  // One step left from bus 0 wraps round to bus 4, the number checked after Select.
  garage->left();
  garage->select_btn();
  for (int mode = 0; mode < 5; ++mode)
    EXPECT_EQ(garage->loading[static_cast<size_t>(mode)]->active_self(), mode == 3);
  EXPECT_EQ(Bus_selection::counter, 4);
  garage->back_btn();
  EXPECT_TRUE(objects["BackLoading"]->active_self());
}

TEST_F(Garage, ASecondVisitKeepsTheBusChosenBefore) {
  build();
  show();
  garage->right();
  garage->right();
  // The chosen bus is a static counter, so closing and opening the screen must not send it back to
  // bus 0.
  screen->set_active(false);
  show();
  EXPECT_EQ(Bus_selection::counter, 2);
}

// The camera alone, with a view point and no garage. It gets no target here; each test sets the
// starting pose first and the target after it.
class GarageCamera : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    GameObject& view = scene().create_object("View");
    view.transform().set_position({10, 4, 15});
    view.transform().set_euler_angles({10, 35, 0});
    goal = &view.transform();
    GameObject& cam = scene().create_object("Camera");
    camera = &cam.add_component<StoreCamera>();
    at = &cam.transform();
  }

  engine::Transform* goal = nullptr;
  engine::Transform* at = nullptr;
  StoreCamera* camera = nullptr;
};

TEST_F(GarageCamera, SnapsOnlyWithinAHundredthOfAUnitAndATenthOfADegree) {
  struct Case {
    glm::vec3 offset;
    float yaw_off;
    bool snaps;
  };
  // Both limits must hold at once: the second row is too far away with a perfect angle, the third
  // in the right place but 0.3 degrees off.
  const Case cases[] = {
      {{0.006f, 0, 0}, 0.05f, true}, {{0.02f, 0, 0}, 0.0f, false}, {{0.0f, 0, 0}, 0.3f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset.x << " units, " << c.yaw_off << " degrees");
    at->set_position(goal->position() + c.offset);
    at->set_euler_angles({10, 35 + c.yaw_off, 0});
    camera->target.reset(&goal->game_object());
    frames(1);
    // The distance is measured before the move, so it is still the starting offset even in the
    // frame that snaps.
    EXPECT_NEAR(camera->distance, glm::length(c.offset), 1e-4f);
    // Exact equality tells a snap, which takes over the goal's pose, from a glide that merely came
    // close.
    const bool exact = at->position() == goal->position() && at->rotation() == goal->rotation();
    EXPECT_EQ(exact, c.snaps);
  }
}

TEST_F(GarageCamera, GlidesFasterFarAwayAndSettlesOnTheViewPoint) {
  at->set_position({0, 4, 15});
  at->set_euler_angles({10, 0, 0});
  camera->target.reset(&goal->game_object());
  frames(1);
  const float first_step = 10.0f - glm::distance(at->position(), goal->position());
  EXPECT_NEAR(first_step, 10.0f * 4.0f / 60.0f, 1e-3f);  // frame time x distance x 4
  seconds(0.5);
  const float later = glm::distance(at->position(), goal->position());
  frames(1);
  // A step is a share of what is left, so it shrinks as the camera comes nearer.
  EXPECT_LT(later - glm::distance(at->position(), goal->position()), first_step);
  seconds(5.0);
  // Each glide frame closes 4/60 of the gap and so leaves a rest; the exact match comes from the
  // final snap.
  EXPECT_EQ(at->position(), goal->position());
  EXPECT_EQ(at->rotation(), goal->rotation());
  camera->target.reset();
  at->set_position({1, 2, 3});
  frames(1);
  EXPECT_EQ(at->position(), glm::vec3(1, 2, 3));  // no target: the camera stays
}

}  // namespace
