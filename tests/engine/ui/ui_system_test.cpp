/*
 * Drives the UiSystem with pointer calls and checks what it picks, clicks, presses and drags.
 * Points are in screen pixels with y going up, and pick() finds the topmost graphic under one;
 * pointer_down(), pointer_move() and pointer_up() lead to clicks, button states and drags. Buttons
 * made by make_button() share one recording target, so clicks() counts the calls from all of them
 * together. One test feeds Input instead, where nothing happens until a frame runs.
 */
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/drag_area.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using test::box;
using test::UiTestTarget;

class UiSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = test::make_canvas().game_object();
    target = &Engine::get().scene().create_object("Manager").add_component<UiTestTarget>();
  }

  // A 200x100 button at (x, y) whose click calls level_pause.
  Button& make_button(GameObject& parent, const std::string& name, glm::vec2 corner) {
    GameObject& object = *test::make_image(parent, name, box(corner, {200, 100})).game_object();
    Button& button = object.add_component<Button>();
    UiBinding binding;
    binding.target.reset(target->game_object());
    binding.component = "UiTestTarget";
    binding.method = "level_pause";
    button.on_click.bindings.push_back(binding);
    return button;
  }

  int clicks() const { return static_cast<int>(target->calls.size()); }

  Engine& engine = Engine::reset();  // first, so that ui belongs to this test's engine
  UiSystem& ui = UiSystem::get();
  GameObject* canvas = nullptr;
  UiTestTarget* target = nullptr;
};

TEST_F(UiSystemTest, PickFindsTheTopmostRaycastTargetAmongActiveObjects) {
  Image& back = test::make_image(*canvas, "Back", test::stretched());
  Image& panel = test::make_image(*canvas, "Panel", box({100, 100}, {400, 300}));
  Image& icon = test::make_image(*panel.game_object(), "Icon", box({10, 10}, {50, 50}));
  // The icon covers 110 to 160 on both axes, since its 10 is measured from the panel's corner at
  // 100.
  const glm::vec2 on_icon(120, 120), on_panel(300, 300), outside(900, 600);

  EXPECT_EQ(ui.pick(on_icon), &icon);    // a child draws over its parent
  EXPECT_EQ(ui.pick(on_panel), &panel);  // a later sibling draws over an earlier one
  EXPECT_EQ(ui.pick(outside), &back);

  icon.raycast_target = false;
  EXPECT_EQ(ui.pick(on_icon), &panel);
  // The icon is still not a raycast target, so with the panel's Image disabled the point falls
  // through to the back.
  panel.set_enabled(false);
  EXPECT_EQ(ui.pick(on_icon), &back);
  panel.set_enabled(true);
  panel.game_object()->set_active(false);
  EXPECT_EQ(ui.pick(on_panel), &back);
  back.game_object()->set_active(false);
  EXPECT_EQ(ui.pick(on_panel), nullptr);
}

TEST_F(UiSystemTest, AHigherSortOrderCanvasIsOnTopWhateverTheSceneOrder) {
  Image& low = test::make_image(*canvas, "Low", test::stretched());
  Canvas& overlay = test::make_canvas("Overlay", 0);
  Image& high = test::make_image(*overlay.game_object(), "High", test::stretched());
  const glm::vec2 point(640, 360);
  EXPECT_EQ(ui.pick(point), &high);  // the same order: the later canvas
  canvas->get_component<Canvas>()->sort_order = 3;
  EXPECT_EQ(ui.pick(point), &low);
  overlay.set_enabled(false);
  std::vector<UiDrawItem> drawn = ui.draw_list();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].graphic, &low);
}

TEST_F(UiSystemTest, AClickIsDownAndUpOnTheSameInteractableButton) {
  Button& button = make_button(*canvas, "Pause", {100, 100});
  make_button(*canvas, "Other", {400, 100});
  const glm::vec2 on(150, 150), on_other(450, 150), off(900, 600);
  struct Case {
    const char* name;
    glm::vec2 down, up;
    int clicks;
  } cases[] = {
      {"down and up on it", on, on, 1},
      {"released outside", on, off, 0},
      {"pressed outside, released on it", off, on, 0},
      {"released on another button", on, on_other, 0},
  };
  for (const Case& c : cases) {
    target->calls.clear();
    ui.pointer_down(c.down);
    ui.pointer_up(c.up);
    EXPECT_EQ(clicks(), c.clicks) << c.name;
  }
  target->calls.clear();
  button.interactable = false;
  ui.pointer_down(on);
  ui.pointer_up(on);
  EXPECT_EQ(clicks(), 0);
}

TEST_F(UiSystemTest, ACornerButtonIsHitWhereItIsDrawnAtEveryWindowSize) {
  // A pause button 20 units in from the top-right corner, 100 units square.
  Button& button = make_button(*canvas, "Pause", {0, 0});
  auto& rect = *button.game_object()->get_component<RectTransform>();
  // Anchors and pivot at the top-right make the position run from the parent's top-right corner to
  // the button's, so -20 moves it inwards.
  rect.anchor_min = rect.anchor_max = rect.pivot = {1, 1};
  rect.anchored_position = {-20, -20};
  rect.size_delta = {100, 100};
  const Canvas& c = *canvas->get_component<Canvas>();
  for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1920, 1080), glm::vec2(2400, 1080)}) {
    ui.set_screen_size(screen);
    // Layout units times s gives pixels. The button spans 20 to 120 units in from the corner, so
    // 110 is inside it; at a scale of 1.5 that is 165 pixels in, where an unscaled button would
    // have ended at 120.
    const float s = c.scale_factor(screen);
    // Near its inner corner, where an unscaled layout would have no button.
    const glm::vec2 centre = screen - glm::vec2(110.0f * s);
    target->calls.clear();
    ui.pointer_down(centre);
    ui.pointer_up(centre);
    EXPECT_EQ(clicks(), 1) << screen.x << "x" << screen.y;
    // 130 units in from the right, 10 past the button's left edge, so the count must stay at 1.
    const glm::vec2 left_of_it = centre - glm::vec2(20.0f * s, 0.0f);
    ui.pointer_down(left_of_it);
    ui.pointer_up(left_of_it);
    EXPECT_EQ(clicks(), 1) << "beside the button at " << screen.x << "x" << screen.y;
  }
}

TEST_F(UiSystemTest, ButtonStateFollowsThePointer) {
  Button& button = make_button(*canvas, "Pause", {100, 100});
  EXPECT_EQ(button.state(), SelectionState::normal);
  ui.pointer_move({150, 150});
  EXPECT_EQ(button.state(), SelectionState::hovered);
  EXPECT_EQ(button.state_colour(), button.hovered_colour);
  ui.pointer_down({150, 150});
  EXPECT_EQ(button.state(), SelectionState::pressed);
  // Released away from the button, so it goes to normal and not back to hovered.
  ui.pointer_up({900, 600});
  EXPECT_EQ(button.state(), SelectionState::normal);
  button.interactable = false;
  EXPECT_EQ(button.state(), SelectionState::disabled);
  EXPECT_EQ(button.state_colour(), button.disabled_colour);
}

TEST_F(UiSystemTest, PressReportsWhyAButtonCannotBeClicked) {
  Button& ok = make_button(*canvas, "Play", {100, 100});
  GameObject& label = *test::make_element(*canvas, "Label", box({0, 0}, {10, 10}))
                           .add_component<Text>()
                           .game_object();
  GameObject& hidden_panel = test::make_element(*canvas, "Panel", test::stretched());
  Button& hidden = make_button(hidden_panel, "Hidden", {0, 0});
  // The button's own active flag is untouched; it counts as inactive through its parent.
  hidden_panel.set_active(false);
  Button& off = make_button(*canvas, "Off", {0, 0});
  off.set_enabled(false);
  Button& locked = make_button(*canvas, "Locked", {0, 0});
  locked.interactable = false;

  struct Case {
    GameObject* object;
    const char* error;
  } cases[] = {
      {&label, "'Label' has no Button"},
      {hidden.game_object(), "'Hidden' is inactive"},
      {off.game_object(), "the Button on 'Off' is disabled"},
      {locked.game_object(), "the Button on 'Locked' is not interactable"},
  };
  // press() takes the object itself and not a point, so the buttons sharing (0, 0) do not get in
  // each other's way.
  for (const Case& c : cases) EXPECT_EQ(ui.press(*c.object), c.error);
  EXPECT_EQ(clicks(), 0);

  EXPECT_EQ(ui.press(*ok.game_object()), "");
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(ok.state(), SelectionState::normal);

  // Method names are looked up when the event runs, so a name changed after set-up fails here, and
  // press() hands back the event's message.
  ok.on_click.bindings[0].method = "no_such_method";
  EXPECT_EQ(ui.press(*ok.game_object()), "binding 1: UiTestTarget has no method no_such_method");
}

TEST_F(UiSystemTest, DragsCarryTheirDeltasAndEndWithTheLastMovement) {
  DragArea& area = test::make_element(*canvas, "Drag", test::stretched()).add_component<DragArea>();
  area.game_object()->add_component<Image>().colour = glm::vec4(0.0f);  // invisible, still hit
  std::vector<std::pair<std::string, glm::vec2>> seen;
  area.on_begin_drag = [&](const PointerEvent& e) { seen.push_back({"begin", e.delta}); };
  area.on_drag = [&](const PointerEvent& e) { seen.push_back({"drag", e.delta}); };
  area.on_end_drag = [&](const PointerEvent& e) { seen.push_back({"end", e.delta}); };

  ui.pointer_down({100, 100});
  ui.pointer_move({105, 100});  // within the drag threshold
  EXPECT_TRUE(seen.empty());
  // Now 20 from the press, past the threshold. Begin and the first drag both carry 15, the step
  // from 105, and not the full 20.
  ui.pointer_move({120, 100});
  ui.pointer_move({120, 130});
  EXPECT_TRUE(area.dragging());
  // last_delta() holds the latest step alone, while frame_delta() adds up the steps since the last
  // frame: (15, 0) + (0, 30).
  EXPECT_EQ(area.last_delta(), glm::vec2(0, 30));
  EXPECT_EQ(area.frame_delta(), glm::vec2(15, 30));
  // Released where the last move ended, yet the end event carries that move's (0, 30) rather than
  // zero.
  ui.pointer_up({120, 130});

  using Seen = std::vector<std::pair<std::string, glm::vec2>>;
  EXPECT_EQ(seen,
            (Seen{{"begin", {15, 0}}, {"drag", {15, 0}}, {"drag", {0, 30}}, {"end", {0, 30}}}));
  EXPECT_FALSE(area.dragging());
  Engine::get().frame(1.0 / 60);
  EXPECT_EQ(area.frame_delta(), glm::vec2(0.0f));
}

TEST_F(UiSystemTest, DraggingAScrollViewFromAButtonScrollsInsteadOfClicking) {
  GameObject& view = test::make_element(*canvas, "List", box({0, 0}, {400, 200}));
  view.add_component<Image>();
  GameObject& content = test::make_element(view, "Content", box({0, 0}, {1200, 200}));
  ScrollRect& scroll = view.add_component<ScrollRect>();
  scroll.content.reset(&content);
  scroll.vertical = false;
  make_button(content, "Level1", {0, 50});

  // The button sits on the content and covers this point, but the view above it takes the drag.
  // Moving 40 left out of 800 of travel (1200 - 400) gives 0.05, and the press no longer counts as
  // a click.
  ui.pointer_down({100, 100});
  ui.pointer_move({60, 100});
  ui.pointer_up({60, 100});
  EXPECT_EQ(clicks(), 0);
  EXPECT_NEAR(scroll.horizontal_normalized_position(), 40.0f / 800.0f, 1e-5f);

  // The content is now 40 to the left, so the button spans x from -40 to 160 and is still under
  // the pointer.
  ui.pointer_down({100, 100});
  ui.pointer_move({104, 100});  // a wobble below the threshold still clicks
  ui.pointer_up({104, 100});
  EXPECT_EQ(clicks(), 1);
}

TEST_F(UiSystemTest, PointerInputFedBetweenFramesClicksInTheNextFrame) {
  make_button(*canvas, "Pause", {100, 100});
  Input::feed_mouse_motion({150, 150});
  // Press and release both arrive before a frame runs; neither may be lost.
  Input::feed_mouse_button(0, true);
  Input::feed_mouse_button(0, false);
  EXPECT_EQ(clicks(), 0);
  Engine::get().frame(1.0 / 60);
  EXPECT_EQ(clicks(), 1);
  // A second frame must not replay the click; the pointer is still over the button, so
  // pointer_over_ui() holds.
  Engine::get().frame(1.0 / 60);
  EXPECT_EQ(clicks(), 1);
  EXPECT_TRUE(ui.pointer_over_ui());
}

}  // namespace
}  // namespace engine
