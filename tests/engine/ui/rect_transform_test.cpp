/*
 * Checks how canvas elements become rectangles in screen pixels. A canvas turns the screen size
 * into a scale factor, and each element is then placed inside its parent's rectangle from its
 * anchors, pivot, position and size, with offsets multiplied by that factor. Y grows upwards, so
 * an anchor of 0 is the bottom edge. The tests go from the scale factor to single elements, nested
 * ones, scaled ones and elements with no canvas. Each starts from a reset engine.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"
#include "ui_test_support.h"

namespace engine {
namespace {

void expect_rect(const Rect& r, glm::vec2 min, glm::vec2 size) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.size.x, size.x, 1e-3f);
  EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

class RectTransformTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::reset(); }
};

// In all three sizes the width gives the smaller ratio to the reference, or an equal one, so the
// scale is the width over 1280 for a canvas that expands as well.
struct Screen {
  glm::vec2 size;
  float scale;  // reference 1280x720, following the width
};
const Screen kScreens[] = {
    {{1280, 720}, 1.0f}, {{1920, 1080}, 1.5f}, {{1080, 1920}, 1080.0f / 1280.0f}};

TEST_F(RectTransformTest, CanvasScaleBlendsWidthAndHeightInLogSpace) {
  Canvas& canvas = test::make_canvas();
  struct Case {
    glm::vec2 screen;
    float match;
    float scale;
  } cases[] = {
      {{1280, 720}, 0.0f, 1.0f},
      {{1920, 1080}, 0.0f, 1.5f},
      {{1920, 1080}, 1.0f, 1.5f},
      {{1080, 1920}, 0.0f, 1080.0f / 1280.0f},
      {{1080, 1920}, 1.0f, 1920.0f / 720.0f},
      // Halfway in log space is the geometric mean: sqrt(0.84375 * 2.6667) = 1.5.
      {{1080, 1920}, 0.5f, 1.5f},
  };
  // The match value is tried in blend mode: 0 takes the width ratio and 1 the height ratio. At
  // 1920x1080 both ratios are 1.5, so the match makes no difference there.
  canvas.screen_match = ScreenMatch::blend;
  for (const Case& c : cases) {
    canvas.match_width_or_height = c.match;
    EXPECT_NEAR(canvas.scale_factor(c.screen), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST_F(RectTransformTest, AnExpandingCanvasKeepsTheWholeReferenceAreaOnScreen) {
  Canvas& canvas = test::make_canvas();
  struct Case {
    glm::vec2 screen;
    float scale;
  } cases[] = {
      {{1280, 720}, 1.0f},
      {{1920, 1080}, 1.5f},
      {{1024, 768}, 0.8f},
      {{2560, 1080}, 1.5f},
      {{1080, 1920}, 1080.0f / 1280.0f},
  };
  // The smaller of the two ratios wins, so neither side of the reference area is cut off. 1024x768
  // gives 0.8 by width and 1.067 by height, so 0.8; 2560x1080 gives 2 and 1.5, so 1.5.
  for (const Case& c : cases)
    EXPECT_NEAR(canvas.scale_factor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
}

TEST_F(RectTransformTest, AnchoredAndStretchedRectsFollowTheScreen) {
  // The layout values are the lower anchor, the upper anchor, the pivot, the position and the
  // size. The size is added to the span between the anchors, so -20 on a stretched element leaves
  // a margin of 10 on each side, while with equal anchors it is the size itself.
  struct Case {
    const char* name;
    RectLayout layout;
    // Expected rect for screen size w x h at canvas scale s.
    std::function<Rect(glm::vec2 screen, float s)> expected;
  } cases[] = {
      {"stretched with a 10-unit margin",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}},
       [](glm::vec2 screen, float s) {
         return Rect{glm::vec2(10 * s), screen - 20 * s};
       }},
      {"200x100 box 20 in and 30 down from the top-right corner",
       {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}},
       [](glm::vec2 screen, float s) {
         // The pivot is the box's own top-right corner, so its lower-left corner lies 20 + 200 =
         // 220 in and 30 + 100 = 130 down.
         return Rect{screen - glm::vec2(220, 130) * s, glm::vec2(200, 100) * s};
       }},
      {"80-unit bar along the bottom edge",
       {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}},
       [](glm::vec2 screen, float s) {
         return Rect{glm::vec2(0), {screen.x, 80 * s}};
       }},
      {"centred 300x50 with its pivot at its centre, 40 up",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {300, 50}},
       [](glm::vec2 screen, float s) {
         // At 1280x720 the pivot lands at (640, 400). Taking off half the size, 150 and 25, puts
         // the lower-left corner at (490, 375).
         return Rect{screen * 0.5f + glm::vec2(-150, 40 - 25) * s, glm::vec2(300, 50) * s};
       }},
  };
  GameObject& root = *test::make_canvas().game_object();
  for (const Case& c : cases) {
    auto& rt = *test::make_element(root, c.name, c.layout).get_component<RectTransform>();
    for (const Screen& screen : kScreens) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(screen.size.x)) + "x" +
                   std::to_string(int(screen.size.y)));
      const Rect want = c.expected(screen.size, screen.scale);
      expect_rect(rt.screen_rect(screen.size), want.min, want.size);
    }
  }
}

TEST_F(RectTransformTest, ChildrenLayOutInsideTheirParentAndPlainObjectsTakeTheParentsRect) {
  GameObject& root = *test::make_canvas().game_object();
  // A 400x200 panel with its bottom-left corner at (100, 50).
  GameObject& panel = test::make_element(root, "Panel", test::box({100, 50}, {400, 200}));
  // This object is given no rect transform, so it passes the panel's rectangle on to its child.
  GameObject& plain = root.scene().create_object("Group", &panel);
  GameObject& half =
      test::make_element(plain, "RightHalf", {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});

  for (const Screen& screen : kScreens) {
    const float s = screen.scale;
    expect_rect(screen_rect_of(plain, screen.size), glm::vec2(100, 50) * s,
                glm::vec2(400, 200) * s);
    // The left anchor at 0.5 lies 200 units into the 400-unit panel: x starts at 100 + 200 = 300
    // and 200 units of width are left.
    expect_rect(screen_rect_of(half, screen.size), glm::vec2(300, 50) * s, glm::vec2(200, 200) * s);
  }
}

TEST_F(RectTransformTest, LocalScaleScalesTheElementAndItsChildrenAboutThePivot) {
  GameObject& root = *test::make_canvas().game_object();
  GameObject& panel = test::make_element(root, "Panel", test::box({100, 100}, {200, 100}));
  // Pivot and position are changed together so that the unscaled panel still covers (100, 100) to
  // (300, 200).
  panel.get_component<RectTransform>()->pivot = {0.5f, 0.5f};
  panel.get_component<RectTransform>()->anchored_position = {200, 150};  // pivot at (200, 150)
  GameObject& inner = test::make_element(panel, "Inner", test::stretched());
  panel.transform().set_local_scale({2, 0.5f, 1});

  const glm::vec2 screen(1280, 720);
  // Scaling about (200, 150) turns the half width of 100 into 200 and the half height of 50 into
  // 25, so the corner moves to (0, 125). The stretched child fills the scaled panel and gets the
  // same rectangle.
  expect_rect(screen_rect_of(panel, screen), {0, 125}, {400, 50});
  expect_rect(screen_rect_of(inner, screen), {0, 125}, {400, 50});
}

TEST_F(RectTransformTest, ElementsUnderNoCanvasHaveNoRect) {
  GameObject& loose = Engine::get().scene().create_object("Loose");
  auto& rt = loose.add_component<RectTransform>();
  // Without a canvas there is no scale to work with: placing gives no value, and asking for the
  // screen rectangle gives an empty one instead of failing.
  EXPECT_FALSE(place(loose, kDefaultScreenSize).has_value());
  EXPECT_EQ(rt.screen_rect(), Rect{});
}

TEST_F(RectTransformTest, ScreenRectWithoutASizeUsesTheUiSystemsScreen) {
  GameObject& root = *test::make_canvas().game_object();
  auto& rt = *test::make_element(root, "Full", test::stretched()).get_component<RectTransform>();
  expect_rect(rt.screen_rect(), {0, 0}, kDefaultScreenSize);
  // The new size shows in the very next query, with no frame run in between.
  UiSystem::get().set_screen_size({1920, 1080});
  expect_rect(rt.screen_rect(), {0, 0}, {1920, 1080});
}

}  // namespace
}  // namespace engine
