/*
 * Checks a scroll view through three routes: normalised positions set in code, pointer drags fed
 * to the UiSystem, and a linked scrollbar. SetUp builds a fresh engine and one view for each test,
 * and results are read back as screen rectangles or normalised positions. The view is 400 by 200
 * and the content 1600 by 500, so the content can travel 1200 units sideways and 300 vertically.
 */
#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_system.h"
#include "ui_test_support.h"

namespace engine {
namespace {

class ScrollRectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    GameObject& canvas = *test::make_canvas().game_object();
    // A 400x200 view at (100, 100) on a 1600x500 content anchored at its top-left.
    view = &test::make_element(canvas, "Levels", test::box({100, 100}, {400, 200}));
    view->add_component<Image>();
    content = &test::make_element(*view, "Content", {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {1600, 500}});
    scroll = &view->add_component<ScrollRect>();
    scroll->content.reset(content);
  }

  Rect content_rect() const { return content->get_component<RectTransform>()->screen_rect(); }

  GameObject* view = nullptr;
  GameObject* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, NormalisedPositionPlacesTheContentAndStaysWithinZeroToOne) {
  // The content's top-left sits at the view's top-left: left edge, top edge.
  EXPECT_NEAR(scroll->horizontal_normalized_position(), 0.0f, 1e-5f);
  EXPECT_NEAR(scroll->vertical_normalized_position(), 1.0f, 1e-5f);

  // Half of the 1200 units of travel moves the content 600 to the left, so its left edge goes from
  // 100 to -500.
  scroll->set_horizontal_normalized_position(0.5f);
  EXPECT_NEAR(content_rect().min.x, 100.0f - 0.5f * 1200.0f, 1e-3f);
  EXPECT_NEAR(scroll->horizontal_normalized_position(), 0.5f, 1e-5f);

  scroll->set_normalized_position({1.5f, 0.0f});
  EXPECT_NEAR(content_rect().max().x, 500.0f, 1e-3f);  // right edges meet
  EXPECT_NEAR(content_rect().min.y, 100.0f, 1e-3f);    // bottom edges meet
  // Values below 0 are held at 0, as 1.5 was held at 1 above, so the left edge returns to the
  // view's.
  scroll->set_horizontal_normalized_position(-2.0f);
  EXPECT_NEAR(content_rect().min.x, 100.0f, 1e-3f);
}

TEST_F(ScrollRectTest, ThePositionDoesNotDependOnTheScreenSize) {
  scroll->set_normalized_position({0.3f, 0.6f});
  UiSystem::get().set_screen_size({1920, 1080});
  EXPECT_NEAR(scroll->horizontal_normalized_position(), 0.3f, 1e-5f);
  EXPECT_NEAR(scroll->vertical_normalized_position(), 0.6f, 1e-5f);
}

TEST_F(ScrollRectTest, DraggingMovesTheContentWithThePointerOnScrollingAxesOnly) {
  // The pointer goes 120 left and 60 up; with this axis off the 60 must be dropped, leaving the
  // vertical position at 1.
  scroll->vertical = false;
  UiSystem& ui = UiSystem::get();
  ui.pointer_down({300, 200});
  ui.pointer_move({180, 260});
  ui.pointer_up({180, 260});
  EXPECT_NEAR(content_rect().min.x, 100.0f - 120.0f, 1e-3f);
  EXPECT_NEAR(scroll->horizontal_normalized_position(), 120.0f / 1200.0f, 1e-5f);
  EXPECT_NEAR(scroll->vertical_normalized_position(), 1.0f, 1e-5f);
}

TEST_F(ScrollRectTest, ALinkedScrollbarFollowsTheContentAndMovesIt) {
  GameObject& bar_object = test::make_element(*view, "Bar", test::box({0, 0}, {400, 20}));
  Scrollbar& bar = bar_object.add_component<Scrollbar>();
  scroll->horizontal_scrollbar.reset(&bar);
  // SetUp enabled the ScrollRect before this bar existed, so the view must go off and on to pick
  // the bar up.
  view->set_active(false);
  view->set_active(true);  // linking happens as the view is enabled
  EXPECT_FLOAT_EQ(bar.size(), 400.0f / 1600.0f);

  scroll->set_horizontal_normalized_position(0.4f);
  EXPECT_NEAR(bar.value(), 0.4f, 1e-5f);

  // The link works the other way too: writing the bar scrolls the content, and 1.7 is held at 1 in
  // both.
  bar.set_value(0.25f);
  EXPECT_NEAR(scroll->horizontal_normalized_position(), 0.25f, 1e-5f);
  bar.set_value(1.7f);
  EXPECT_FLOAT_EQ(bar.value(), 1.0f);
  EXPECT_NEAR(content_rect().max().x, 500.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
