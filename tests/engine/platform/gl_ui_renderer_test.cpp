// The UI drawn on the offscreen video driver over a black screen, one frame a check.
#include "engine/platform/gl_ui_renderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "../ui/ui_test_support.h"
#include "engine/platform/gl/gl_renderer.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/window.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

using test::box;
using test::make_image;

// The tests give rects and count pixels in these same units, so their numbers hold only for a 200
// x 100 screen.
constexpr int kWidth = 200;
constexpr int kHeight = 100;

// Owns the GL window, the attached UI renderer and an empty canvas for each test. Tests add
// elements to the canvas, call draw() and judge the returned pixels, so setup, drawing and
// teardown all depend on the window's GL context staying open.
class GlUiRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = Window::open_offscreen(kWidth, kHeight, &error);
    // Without a context the test is skipped rather than failed. The skip leaves SetUp here, so ui_
    // and canvas_ are still null when TearDown runs.
    if (!window_) GTEST_SKIP() << "no GL context: " << error;
    Engine::reset();
    GlRenderer& renderer = Engine::get().system<GlRenderer>();
    ui_ = GlUiRenderer::attach(renderer);
    Canvas& canvas = test::make_canvas();
    // With the reference resolution equal to the window size, one UI unit is one pixel, which lets
    // the tests compare rects with pixel counts directly.
    canvas.reference_resolution = {kWidth, kHeight};
    canvas_ = canvas.game_object();
  }
  void TearDown() override {
    // The order matters: the UI renderer and the engine's systems go first, while the window, and
    // with it the GL context, is still there. The window goes last.
    ui_.reset();
    Engine::reset();
    window_.reset();
  }
  // Runs one whole engine frame, so changes made to components since the last call are in the
  // picture. A GL error raised by the frame fails the test at the draw that caused it.
  ScreenImage draw() {
    Engine::get().frame(1.0 / 60.0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return read_screen();
  }
  // Counts pixels of the screen (y up, as UI rects are) in a rect brighter than black.
  static int lit_pixels(const ScreenImage& image, glm::ivec2 min, glm::ivec2 size) {
    int count = 0;
    for (int y = min.y; y < min.y + size.y; ++y)
      for (int x = min.x; x < min.x + size.x; ++x) {
        // The image's rows run downwards while UI rects run upwards, so y = 0 reads row 99 and y =
        // 99 reads row 0.
        const glm::u8vec4 p = image.pixel(x, kHeight - 1 - y);
        // The channels are summed as ints, so bright pixels do not wrap. The threshold of 60 drops
        // near-black pixels but keeps any solid colour used here: pure blue sums to 255.
        if (p.r + p.g + p.b > 60) ++count;
      }
    return count;
  }
  static glm::u8vec4 at(const ScreenImage& image, int x, int y) {
    return image.pixel(x, kHeight - 1 - y);
  }

  std::unique_ptr<Window> window_;
  std::shared_ptr<GlUiRenderer> ui_;
  // Not owned: it points into the engine's scene, so it is valid only until Engine::reset().
  GameObject* canvas_ = nullptr;
};

TEST_F(GlUiRendererTest, ImagesFillTheirRectByFillMethod) {
  Image& bar = make_image(*canvas_, "bar", box({0, 0}, {100, 100}));
  bar.colour = {1, 0, 0, 1};
  // One fill setting with the pixel counts it should light. The regions overlap on purpose: half
  // fills light 5000 pixels whether horizontal or vertical, and only the split between halves and
  // quarters tells them apart.
  struct Case {
    ImageType type;
    FillMethod method;
    float fill;
    int lit_left, lit_right;             // of the halves' 50 x 100 pixels
    int lit_top_right, lit_bottom_left;  // of the quarters' 50 x 50 pixels
  };
  // The simple image ignores its fill of 0.3 and lights everything. The radial fill starts at the
  // top and runs clockwise: 0.25 lights just the top right quarter, and 0.75 leaves only the top
  // left one dark, so the left half counts 2500 and the right 5000.
  const Case cases[] = {
      {ImageType::simple, FillMethod::horizontal, 0.3f, 5000, 5000, 2500, 2500},
      {ImageType::filled, FillMethod::horizontal, 0.5f, 5000, 0, 0, 2500},
      {ImageType::filled, FillMethod::vertical, 0.5f, 2500, 2500, 0, 2500},
      {ImageType::filled, FillMethod::radial360, 0.25f, 0, 2500, 2500, 0},
      {ImageType::filled, FillMethod::radial360, 0.75f, 2500, 5000, 2500, 2500},
  };
  for (const Case& c : cases) {
    bar.type = c.type;
    bar.fill_method = c.method;
    bar.set_fill_amount(c.fill);
    const ScreenImage shot = draw();
    const std::string what =
        FieldCodec<FillMethod>::to_text(c.method) + " " + std::to_string(c.fill);
    // The margin of 120 covers a fill edge that is one pixel off along the bar's 100 pixel side,
    // yet is far below the 2500 pixels of a quarter.
    EXPECT_NEAR(lit_pixels(shot, {0, 0}, {50, 100}), c.lit_left, 120) << what;
    EXPECT_NEAR(lit_pixels(shot, {50, 0}, {50, 100}), c.lit_right, 120) << what;
    EXPECT_NEAR(lit_pixels(shot, {50, 50}, {50, 50}), c.lit_top_right, 120) << what;
    EXPECT_NEAR(lit_pixels(shot, {0, 0}, {50, 50}), c.lit_bottom_left, 120) << what;
    EXPECT_EQ(lit_pixels(shot, {100, 0}, {100, 100}), 0) << what;
  }
}

TEST_F(GlUiRendererTest, SpritesAndButtonStatesColourTheImage) {
  Image& icon = make_image(*canvas_, "icon", box({0, 0}, {100, 100}));
  icon.sprite = "white";
  icon.colour = {0, 1, 0, 1};
  // The button sits on the image's own object, and its state colour multiplies the image colour:
  // green 1 x pressed 0.5 gives about 128 of 255.
  Button& button = icon.game_object()->add_component<Button>();
  button.pressed_colour = {0.5f, 0.5f, 0.5f, 1};
  EXPECT_NEAR(at(draw(), 50, 50).g, 255, 2);
  UiSystem::get().pointer_down({50, 50});
  EXPECT_NEAR(at(draw(), 50, 50).g, 128, 3);
  UiSystem::get().pointer_up({50, 50});
  button.interactable = false;
  button.disabled_colour = {1, 1, 1, 0.5f};
  EXPECT_NEAR(at(draw(), 50, 50).g, 128, 3);  // half transparent over black
}

TEST_F(GlUiRendererTest, FullyTransparentElementsAreNotDrawn) {
  // Two plain squares with a see-through sprite over the whole screen drawn between them:
  // drawn, the sprite's texture would split the squares into three draws.
  Image& left = make_image(*canvas_, "left", box({0, 0}, {50, 50}));
  left.colour = {1, 0, 0, 1};
  Image& drag = make_image(*canvas_, "drag area", test::stretched());
  drag.sprite = "white";
  drag.colour = {1, 1, 1, 0};
  Image& right = make_image(*canvas_, "right", box({100, 0}, {50, 50}));
  right.colour = {0, 0, 1, 1};
  Text& hidden =
      test::make_element(*canvas_, "hidden label", test::stretched()).add_component<Text>();
  hidden.text = "gone";
  hidden.colour = {1, 1, 1, 0};
  const ScreenImage image = draw();
  // The squares share one draw call only if neither the clear sprite nor the clear label between
  // and after them reaches the batch.
  EXPECT_EQ(ui_->last_draw_calls(), 1);
  EXPECT_NEAR(at(image, 25, 25).r, 255, 2);
  EXPECT_NEAR(at(image, 125, 25).b, 255, 2);
  EXPECT_EQ(lit_pixels(image, {50, 0}, {50, 100}), 0);
  // Made visible again, it is drawn.
  drag.colour.a = 0.5f;
  // White at half alpha over black gives about 128 a channel, well above the lit threshold, so
  // nearly all 5000 pixels of the strip between the squares should count.
  EXPECT_GT(lit_pixels(draw(), {50, 0}, {50, 100}), 4000);
}

TEST_F(GlUiRendererTest, TextIsDrawnInsideItsRectByAlignment) {
  GameObject& label = test::make_element(*canvas_, "label", box({0, 0}, {200, 100}));
  Text& text = label.add_component<Text>();
  text.text = "888";
  text.font_size = 40;
  text.colour = {1, 1, 1, 1};
  struct Case {
    TextAlignment alignment;
    glm::ivec2 ink_min, ink_size;  // where all the ink must be
  };
  const Case cases[] = {
      {TextAlignment::upper_left, {0, 50}, {100, 50}},
      {TextAlignment::middle_center, {50, 20}, {100, 60}},
      {TextAlignment::lower_right, {100, 0}, {100, 50}},
  };
  for (const Case& c : cases) {
    text.alignment = c.alignment;
    const ScreenImage shot = draw();
    const int all = lit_pixels(shot, {0, 0}, {kWidth, kHeight});
    // Guards the next check, which would also hold with no text drawn, as 0 equals 0.
    EXPECT_GT(all, 200) << FieldCodec<TextAlignment>::to_text(c.alignment);
    // Ink inside the expected box must equal all the ink on the screen, so a single lit pixel
    // outside it fails the case.
    EXPECT_EQ(lit_pixels(shot, c.ink_min, c.ink_size), all)
        << FieldCodec<TextAlignment>::to_text(c.alignment);
  }
  text.bold = true;
  text.alignment = TextAlignment::upper_left;
  // This count is taken while bold is on; the draw after it, with bold off, must light fewer
  // pixels.
  const int regular = lit_pixels(draw(), {0, 0}, {kWidth, kHeight});
  text.bold = false;
  EXPECT_LT(lit_pixels(draw(), {0, 0}, {kWidth, kHeight}), regular);  // bold strokes carry more ink
}

// The atlases a scene's first frame needs are baked side by side on workers; each must draw
// its own size and weight, as when the labels show one at a time and each atlas is baked alone.
TEST_F(GlUiRendererTest, AtlasesBakedSideBySideDrawAsAtlasesBakedOneAtATime) {
  struct Label {
    const char* text;
    float size;
    bool bold;
  };
  const Label labels[] = {{"Ab", 12, false}, {"Cd", 18, true}, {"Ef", 30, false}, {"Gh", 45, true}};
  std::vector<GameObject*> shown;
  for (size_t i = 0; i < std::size(labels); ++i) {
    // Each label has its own 50 pixel column, so its glyphs can be compared without another
    // label's ink over them.
    GameObject& o = test::make_element(*canvas_, labels[i].text,
                                       box({static_cast<float>(i) * 50.0f, 0}, {50, 100}));
    Text& text = o.add_component<Text>();
    text.text = labels[i].text;
    text.font_size = labels[i].size;
    text.bold = labels[i].bold;
    text.colour = {1, 1, 1, 1};
    shown.push_back(&o);
  }
  const ScreenImage side_by_side = draw();
  // Checks that the last and largest label has really been drawn, so the comparison below is not
  // between two blank screens.
  EXPECT_GT(lit_pixels(side_by_side, {150, 0}, {50, 100}), 100);

  ui_ = GlUiRenderer::attach(Engine::get().system<GlRenderer>());  // no atlas baked yet
  for (GameObject* only : shown) {
    // Just one label is active in each frame, so each frame asks for the atlas of a single size
    // and weight.
    for (GameObject* o : shown) o->set_active(o == only);
    draw();
  }
  for (GameObject* o : shown) o->set_active(true);
  const ScreenImage one_at_a_time = draw();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(at(side_by_side, x, y), at(one_at_a_time, x, y)) << x << "," << y;
}

TEST_F(GlUiRendererTest, LongTextWrapsAtSpaces) {
  GameObject& label = test::make_element(*canvas_, "label", box({0, 0}, {90, 100}));
  Text& text = label.add_component<Text>();
  text.font_size = 20;
  text.colour = {1, 1, 1, 1};
  text.text = "one two three";
  const ScreenImage shot = draw();
  EXPECT_EQ(lit_pixels(shot, {90, 0}, {110, 100}), 0);  // nothing past the rect's right edge
  EXPECT_GT(lit_pixels(shot, {0, 0}, {90, 70}), 50);    // a second line below the first
}

TEST_F(GlUiRendererTest, ScrollViewsClipTheirContent) {
  GameObject& view = test::make_element(*canvas_, "view", box({50, 25}, {100, 50}));
  ScrollRect& scroll = view.add_component<ScrollRect>();
  // The content is placed relative to the view, so (50, 25) + (-50, -25) puts it at the screen's
  // origin and it covers the whole 200 x 100 screen. Without clipping, every pixel would be blue.
  Image& content = make_image(view, "content", box({-50, -25}, {200, 100}));
  content.colour = {0, 0, 1, 1};
  scroll.content.reset(content.game_object());
  const ScreenImage shot = draw();
  // The clip edges lie on whole pixels, so the count is exact. The same count over the whole
  // screen then shows that nothing is lit outside the view.
  EXPECT_EQ(lit_pixels(shot, {50, 25}, {100, 50}), 100 * 50);
  EXPECT_EQ(lit_pixels(shot, {0, 0}, {kWidth, kHeight}), 100 * 50);
}

}  // namespace
}  // namespace engine
