/*
 * Checks that a slider holds its value within its range, reports changes to listeners, follows the
 * pointer along its track and corrects a loaded value. The fixture wires the slider's event to a
 * recording component by method name, with no argument in the binding, so the slider's own value
 * is what arrives in last_float. The pointer test goes through the UiSystem, with the Image as the
 * target to hit.
 */
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/ui_system.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using test::UiTestTarget;

class SliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    GameObject& canvas = *test::make_canvas().game_object();
    // A 400x40 track at (100, 100) with a fill filling it up to the value.
    GameObject& object = test::make_element(canvas, "Volume", test::box({100, 100}, {400, 40}));
    object.add_component<Image>();
    slider = &object.add_component<Slider>();
    fill = test::make_element(object, "Fill", test::stretched()).get_component<RectTransform>();
    slider->fill_rect.reset(fill);
    listener = &Engine::get().scene().create_object("Sound").add_component<UiTestTarget>();
    UiBinding binding;
    binding.target.reset(listener->game_object());
    binding.component = "UiTestTarget";
    binding.method = "set_volume";
    slider->on_value_changed.bindings.push_back(binding);
  }

  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  UiTestTarget* listener = nullptr;
};

TEST_F(SliderTest, ValueStaysInTheRange) {
  slider->min_value = 0;
  slider->max_value = 10;
  // whole_numbers rounds to the nearest: 3.4 reads as 3 and 3.6 as 4, while 9.9 is kept when it is
  // off.
  struct Case {
    float written;
    bool whole;
    float read;
  } cases[] = {{-5, false, 0},  {5, false, 5},   {12, false, 10},
               {3.4f, true, 3}, {3.6f, true, 4}, {9.9f, false, 9.9f}};
  for (const Case& c : cases) {
    slider->whole_numbers = c.whole;
    slider->set_value(c.written);
    EXPECT_FLOAT_EQ(slider->value(), c.read) << c.written;
  }
  // No set_value() follows, so value() must reflect the new limit by itself: the last case left
  // 9.9, which now reads as 4.
  slider->max_value = 4;  // a narrower range holds the value too
  EXPECT_FLOAT_EQ(slider->value(), 4);
}

TEST_F(SliderTest, ChangesCallListenersWithTheNewValue) {
  slider->set_value(0.3f);
  EXPECT_EQ(listener->calls.size(), 1u);
  EXPECT_FLOAT_EQ(listener->last_float, 0.3f);
  slider->set_value(0.3f);  // no change, no call
  slider->set_value_without_notify(0.6f);
  EXPECT_EQ(listener->calls.size(), 1u);
  // The silent write left the value at 0.6, so this is a change; 7 is held at 1 and the listener
  // gets the 1.
  slider->set_value(7.0f);
  EXPECT_FLOAT_EQ(listener->last_float, 1.0f);
}

TEST_F(SliderTest, DraggingAlongTheTrackSetsTheValueAndStretchesTheFill) {
  UiSystem& ui = UiSystem::get();
  // The track runs from x = 100 to 500, so x = 200 gives (200 - 100) / 400 = 0.25.
  ui.pointer_down({200, 120});  // a quarter along
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  ui.pointer_move({400, 120});
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  EXPECT_FLOAT_EQ(fill->anchor_max.x, 0.75f);
  EXPECT_NEAR(fill->screen_rect().size.x, 300.0f, 1e-3f);
  ui.pointer_move({900, 120});  // past the end
  ui.pointer_up({900, 120});
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  EXPECT_FLOAT_EQ(listener->last_float, 1.0f);

  slider->interactable = false;
  ui.pointer_down({200, 120});
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(SliderTest, ALoadedValueOutsideTheRangeIsBroughtInWhenEnabled) {
  test::MapContext ctx;
  GameObject& object = Engine::get().scene().create_object("Loaded");
  // Inactive while the slider is added and loaded, so the range check on enabling runs after the 5
  // is in place.
  object.set_active(false);
  Slider& loaded = object.add_component<Slider>();
  TypeRegistry::get().find("Slider")->field("value")->load(loaded, 5.0, ctx);
  object.set_active(true);
  EXPECT_FLOAT_EQ(loaded.value(), 1.0f);
  EXPECT_EQ(TypeRegistry::get().find("Slider")->field("value")->to_text(loaded), "1");
}

}  // namespace
}  // namespace engine
