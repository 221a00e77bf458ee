// Real frames on the offscreen video driver (llvmpipe): small scenes, one frame
// each, checked pixel by pixel with a tolerance.
#include "engine/platform/gl/gl_renderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/platform/screenshot.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"

namespace engine {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

class GlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = Window::open_offscreen(kWidth, kHeight, &error);
    if (!window_) GTEST_SKIP() << "no GL context: " << error;
    Engine::reset();
    renderer_ = &Engine::get().system<GlRenderer>();
  }
  void TearDown() override {
    Engine::reset();  // the renderer frees its GL objects while the context lives
    window_.reset();
  }

  Camera& camera(glm::vec3 position, glm::vec4 background = {0, 0, 1, 1}) {
    GameObject& o = Engine::get().scene().create_object("camera");
    o.transform().set_position(position);
    auto& c = o.add_component<Camera>();
    c.clear_flags = ClearFlags::solid_color;
    c.background = background;
    return c;
  }
  MeshRenderer& object(const char* mesh, std::shared_ptr<Material> material,
                       glm::vec3 position = {}) {
    GameObject& o = Engine::get().scene().create_object(mesh);
    o.transform().set_position(position);
    auto& r = o.add_component<MeshRenderer>();
    r.mesh = MeshLibrary::get().require(mesh);
    r.materials = {std::move(material)};
    return r;
  }
  static std::shared_ptr<Material> colored(glm::vec4 color, const char* shader = kShaderDiffuse) {
    return std::make_shared<Material>("test", shader, color);
  }
  ScreenImage draw() {
    Engine::get().frame(1.0 / 60.0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return read_screen();
  }
  static void expect_near(glm::u8vec4 got, glm::vec3 want, const char* where, int tolerance = 24) {
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(got[c], want[c] * 255.0f, tolerance)
          << where << ": channel " << c << " of (" << int(got.r) << ", " << int(got.g) << ", "
          << int(got.b) << ")";
  }
  static glm::u8vec4 centre(const ScreenImage& image) {
    return image.pixel(kWidth / 2, kHeight / 2);
  }
  // Channel values of two pictures that differ by more than 6.
  static int differing_values(const ScreenImage& a, const ScreenImage& b) {
    int differing = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i)
      if (std::abs(a.rgba[i] - b.rgba[i]) > 6) ++differing;
    return differing;
  }
  // A fresh scene of boxes and a cylinder on a plane under a low sun, seen by the main camera.
  Camera& sunlit_scenery(bool merged) {
    Engine::reset();
    renderer_ = &Engine::get().system<GlRenderer>();
    renderer_->static_batching = merged;
    Camera& eye = camera({3, 6, -9}, {0, 0, 0, 1});
    eye.game_object()->tag = "MainCamera";
    eye.transform().look_at({0, 0, 2});
    GameObject& sun = Engine::get().scene().create_object("sun");
    sun.transform().look_at({1, -0.6f, 0.4f});
    sun.add_component<Light>().shadow_strength = 1.0f;
    object("plane", colored({0.8f, 0.8f, 0.8f, 1})).transform().set_local_scale({3, 1, 3});
    auto red = colored({1, 0.1f, 0.1f, 1}), green = colored({0.1f, 1, 0.1f, 1});
    object("box", red, {-2, 1, 0}).transform().set_euler_angles({0, 30, 10});
    object("box", red, {2, 0.5f, 3}).transform().set_local_scale({1, 3, 0.5f});
    object("box", green, {0, 0.5f, 6}).transform().set_local_scale({-2, 1, 1});
    object("cylinder", green, {-3, 1, 5});
    return eye;
  }

  std::unique_ptr<Window> window_;
  GlRenderer* renderer_ = nullptr;
};

TEST_F(GlRendererTest, LitRedBoxInFrontOfTheClearColour) {
  camera({0, 0, -4});
  GameObject& sun = Engine::get().scene().create_object("sun");
  sun.transform().look_at({0, 0, 1});  // shining along +Z, onto the box's face towards the camera
  sun.add_component<Light>().intensity = 1.0f;
  object("box", colored({1, 0, 0, 1}));
  const ScreenImage image = draw();
  ASSERT_EQ(image.width, kWidth);
  const glm::u8vec4 c = centre(image);
  EXPECT_GT(c.r, 180);
  EXPECT_LT(c.g, 40);
  EXPECT_LT(c.b, 40);
  expect_near(image.pixel(2, 2), {0, 0, 1}, "corner", 2);
  EXPECT_EQ(renderer_->last_frame().objects, 1);
}

// A box two metres over a lawn, the sun at 45 degrees: its shadow falls two metres
// down-sun, on the lawn only while the light casts shadows.
TEST_F(GlRendererTest, TheSunCastsShadowsOntoLitGround) {
  for (const bool shadows : {true, false}) {
    Engine::reset();
    renderer_ = &Engine::get().system<GlRenderer>();
    Camera& eye = camera({0, 12, -0.01f});
    eye.game_object()->tag = "MainCamera";
    eye.transform().look_at({0, 0, 0});
    GameObject& sun = Engine::get().scene().create_object("sun");
    sun.transform().look_at({1, -1, 0});
    Light& light = sun.add_component<Light>();
    light.shadows = shadows;
    light.shadow_strength = 1.0f;
    object("plane", colored({1, 1, 1, 1}));
    object("box", colored({1, 0, 0, 1}), {0, 2, 0});
    const ScreenImage image = draw();
    auto ground = [&](glm::vec3 world) {
      const glm::vec3 p = eye.world_to_screen_point(world);
      return image.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const glm::u8vec4 in_shadow = ground({2, 0, 0}), in_sun = ground({-2.5f, 0, 0});
    if (shadows)
      EXPECT_LT(in_shadow.g + 60, in_sun.g) << "the box's shadow";
    else
      EXPECT_NEAR(in_shadow.g, in_sun.g, 2) << "no shadow with shadows off";
  }
}

// The edge filter softens the stair steps of a slanted edge and leaves flat areas as they are.
TEST_F(GlRendererTest, EdgeSmoothingSoftensSlantedEdgesOnly) {
  auto picture = [&](bool smoothed) {
    Engine::reset();
    renderer_ = &Engine::get().system<GlRenderer>();
    renderer_->anti_aliasing = smoothed;
    camera({0, 0, -4}, {0, 0, 0, 1});
    object("box", colored({1, 1, 1, 1}, kShaderUnlitColor))
        .transform()
        .set_euler_angles({0, 0, 20});
    return draw();
  };
  auto in_between = [](const ScreenImage& image) {
    int count = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (const int g = image.pixel(x, y).g; g > 40 && g < 215) ++count;
    return count;
  };
  const ScreenImage hard = picture(false), soft = picture(true);
  EXPECT_LT(in_between(hard), 10) << "the rasteriser's own edges are hard";
  EXPECT_GT(in_between(soft), 100) << "smoothed edges blend";
  EXPECT_EQ(centre(soft), centre(hard)) << "inside the box";
  EXPECT_EQ(soft.pixel(2, 2), hard.pixel(2, 2)) << "the background";
}

// Nearer objects draw first, so the screen's depth buffer is what keeps a farther one behind.
TEST_F(GlRendererTest, SmoothedPictureKeepsWhatLiesBehindHidden) {
  renderer_->anti_aliasing = true;
  camera({0, 0, -4}, {0, 0, 0, 1});
  object("box", colored({0, 1, 0, 1}, kShaderUnlitColor));
  object("box", colored({1, 0, 0, 1}, kShaderUnlitColor), {0, 0, 3})
      .transform()
      .set_local_scale({4, 4, 1});
  const ScreenImage image = draw();
  expect_near(centre(image), {0, 1, 0}, "the near box", 2);
  expect_near(image.pixel(kWidth / 2, kHeight / 2 - 22), {1, 0, 0}, "the far box around it", 2);
}

TEST_F(GlRendererTest, FacesShowFromTheFrontOnly) {
  Camera& cam = camera({0, 3, 0});
  cam.transform().look_at({0, 0, 0}, {0, 0, 1});
  object("plane", colored({0, 1, 0, 1}, kShaderUnlitColor));
  expect_near(centre(draw()), {0, 1, 0}, "plane seen from above");
  cam.transform().set_position({0, -3, 0});
  cam.transform().look_at({0, 0, 0}, {0, 0, 1});
  expect_near(centre(draw()), {0, 0, 1}, "plane seen from below", 2);
}

TEST_F(GlRendererTest, TextureOffsetAndScaleMoveTheTexture) {
  camera({0, 0, -1});
  // Two pixels: red on the left, green on the right.
  auto halves = std::make_shared<Texture>("halves", 2, 1);
  halves->set_pixel(0, 0, {255, 0, 0, 255});
  halves->set_pixel(1, 0, {0, 255, 0, 255});
  halves->nearest = true;
  auto material = colored({1, 1, 1, 1}, kShaderUnlitTexture);
  material->set_main_texture(halves);
  MeshRenderer& quad = object("quad", material);
  quad.transform().set_local_scale({2, 2, 1});  // covers the view
  ScreenImage image = draw();
  expect_near(image.pixel(kWidth / 4, kHeight / 2), {1, 0, 0}, "left");
  expect_near(image.pixel(3 * kWidth / 4, kHeight / 2), {0, 1, 0}, "right");
  material->set_texture_offset(kMainTex, {0.5f, 0.0f});
  image = draw();
  expect_near(image.pixel(kWidth / 4, kHeight / 2), {0, 1, 0}, "left, offset by half");
  material->set_texture_offset(kMainTex, {0.0f, 0.0f});
  material->set_texture_scale(kMainTex, {2.0f, 1.0f});  // red, green, red, green
  image = draw();
  expect_near(image.pixel(kWidth / 3, kHeight / 2), {0, 1, 0}, "second quarter, tiled twice");
}

TEST_F(GlRendererTest, BoxFacesShowTexturesTheRightWayRound) {
  auto halves = std::make_shared<Texture>("halves", 2, 1);
  halves->set_pixel(0, 0, {255, 0, 0, 255});
  halves->set_pixel(1, 0, {0, 255, 0, 255});
  halves->nearest = true;
  auto material = colored({1, 1, 1, 1}, kShaderUnlitTexture);
  material->set_main_texture(halves);
  object("box", material);
  Camera& cam = camera({0, 0, 0});
  cam.fov = 30.0f;
  const std::pair<glm::vec3, glm::vec3> views[] = {
      {{0, 0, -3}, {0, 1, 0}}, {{0, 0, 3}, {0, 1, 0}},  {{3, 0, 0}, {0, 1, 0}},
      {{-3, 0, 0}, {0, 1, 0}}, {{0, 3, 0}, {0, 0, -1}}, {{0, -3, 0}, {0, 0, 1}}};
  for (const auto& [from, up] : views) {
    cam.transform().set_position(from);
    cam.transform().look_at({0, 0, 0}, up);
    const ScreenImage image = draw();
    const std::string where = "from (" + std::to_string(from.x) + ", " + std::to_string(from.y) +
                              ", " + std::to_string(from.z) + ")";
    expect_near(image.pixel(kWidth / 2 - 10, kHeight / 2), {1, 0, 0}, (where + ", left").c_str());
    expect_near(image.pixel(kWidth / 2 + 10, kHeight / 2), {0, 1, 0}, (where + ", right").c_str());
  }
}

// Once drawn, a generated texture keeps only its GPU copy; an engine reset makes a new GPU
// copy from the generator, and the picture must be the same as before, not white or garbage.
TEST_F(GlRendererTest, TexturesLetGoAfterUploadDrawTheSameAfterAnEngineReset) {
  auto halves = shaded_texture("test_halves", 2, 1, [](int x, int) {
    return x == 0 ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  });
  halves->nearest = true;
  auto material = colored({1, 1, 1, 1}, kShaderUnlitTexture);
  material->set_main_texture(halves);
  auto show = [&] {
    camera({0, 0, -1});
    object("quad", material).transform().set_local_scale({2, 2, 1});  // covers the view
    return draw();
  };
  const ScreenImage first = show();
  expect_near(first.pixel(kWidth / 4, kHeight / 2), {1, 0, 0}, "left");
  expect_near(first.pixel(3 * kWidth / 4, kHeight / 2), {0, 1, 0}, "right");
  EXPECT_FALSE(halves->holds_pixels()) << "the GPU holds the image";
  Engine::reset();
  renderer_ = &Engine::get().system<GlRenderer>();
  EXPECT_EQ(show().rgba, first.rgba) << "drawn again after the reset";
}

// A scene built while another runs gets the textures of what will show painted and uploaded
// then, and its first frame draws with those copies; switched-off objects and materials that
// show no texture cost nothing.
TEST_F(GlRendererTest, SceneBuiltAheadHasTheTexturesItWillShowUploadedBeforeItsFirstFrame) {
  std::map<std::string, int> paints;
  auto counted = [&paints](const char* name, glm::u8vec4 colour) {
    return std::make_shared<Texture>(name, 2, 2, [&paints, name, colour] {
      ++paints[name];
      std::vector<std::uint8_t> rgba;
      for (int i = 0; i < 4; ++i) rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, colour.a});
      return rgba;
    });
  };
  auto textured = [](std::shared_ptr<Texture> texture, const char* shader) {
    auto material = std::make_shared<Material>("test", shader, glm::vec4(1.0f));
    material->set_main_texture(std::move(texture));
    return material;
  };
  auto ahead = std::make_unique<Scene>("Ahead", 1);
  auto quad = [&ahead](const char* name, std::shared_ptr<Material> material) -> GameObject& {
    GameObject& o = ahead->create_object(name);
    auto& r = o.add_component<MeshRenderer>();
    r.mesh = MeshLibrary::get().require("quad");
    r.materials = {std::move(material)};
    o.transform().set_local_scale({2, 2, 1});  // covers the view
    return o;
  };
  GameObject& eye = ahead->create_object("camera");
  eye.transform().set_position({0, 0, -1});
  eye.add_component<Camera>().clear_flags = ClearFlags::solid_color;
  quad("shown", textured(counted("shown", {255, 0, 0, 255}), kShaderUnlitTexture));
  quad("switched off", textured(counted("off", {0, 255, 0, 255}), kShaderUnlitTexture))
      .set_active(false);
  quad("renderer off", textured(counted("renderer off", {0, 0, 255, 255}), kShaderUnlitTexture))
      .get_component<MeshRenderer>()
      ->set_enabled(false);
  quad("colour only", textured(counted("colour only", {0, 255, 255, 255}), kShaderUnlitColor))
      .transform()
      .set_position({0, 0, 1});  // behind the shown quad

  renderer_->prepare_for(*ahead);
  EXPECT_EQ(paints, (std::map<std::string, int>{{"shown", 1}}));
  Engine::get().replace_scene(std::move(ahead));
  expect_near(centre(draw()), {1, 0, 0}, "the shown quad");
  EXPECT_EQ(paints, (std::map<std::string, int>{{"shown", 1}})) << "drawn from the early upload";
}

TEST_F(GlRendererTest, SkyFadesFromTheHorizonUp) {
  Camera& cam = camera({0, 0, 0});
  cam.clear_flags = ClearFlags::skybox;
  const SceneLook look;
  expect_near(centre(draw()), glm::vec3(look.horizon_color), "looking at the horizon", 6);
  cam.transform().look_at({0, 1, 0}, {0, 0, 1});
  expect_near(centre(draw()), glm::vec3(look.sky_color), "looking up", 6);
}

TEST_F(GlRendererTest, TransparentMaterialsBlendOverWhatIsBehind) {
  // Under a sky too, which is drawn between the opaque scenery and the glass.
  for (const ClearFlags flags : {ClearFlags::solid_color, ClearFlags::skybox}) {
    Engine::reset();
    renderer_ = &Engine::get().system<GlRenderer>();
    camera({0, 0, -2}, {0, 0, 0, 1}).clear_flags = flags;
    object("box", colored({1, 0, 0, 1}, kShaderUnlitColor), {0, 0, 2});
    object("quad", colored({0, 1, 0, 0.5f}, kShaderTransparent), {0, 0, 0});
    // Unlit by a light, the glass shows ambient only; its half alpha leaves half the red.
    const glm::vec3 ambient = glm::vec3(SceneLook{}.ambient_color);
    expect_near(centre(draw()), {0.5f, 0.5f * ambient.g, 0}, "through the glass");
  }
}

TEST_F(GlRendererTest, RenderTargetCameraFeedsAMaterialTheSameFrame) {
  Camera& view = camera({0, 0, -1}, {1, 1, 0, 1});
  view.target_texture = "test_view";
  view.depth = 10;  // drawn first all the same: the screen needs its picture
  Camera& screen = camera({0, 50, -1});
  auto material = colored({1, 1, 1, 1}, kShaderUnlitTexture);
  material->set_main_texture(TextureLibrary::get().render_target("test_view", 64, 64));
  object("quad", material, {0, 50, 0}).transform().set_local_scale({2, 2, 1});
  expect_near(centre(draw()), {1, 1, 0}, "render target on the quad");
  EXPECT_EQ(renderer_->last_frame().cameras, 2);
  (void)screen;
}

TEST_F(GlRendererTest, SkyStaysBehindTheScenery) {
  camera({0, 0, -2}).clear_flags = ClearFlags::skybox;
  object("box", colored({1, 0, 0, 1}, kShaderUnlitColor), {0, 0, 2});
  const ScreenImage image = draw();
  expect_near(centre(image), {1, 0, 0}, "the box before the sky", 2);
  expect_near(image.pixel(2, kHeight / 2), glm::vec3(SceneLook{}.horizon_color), "beside it", 8);
}

TEST_F(GlRendererTest, SlowRenderTargetsKeepTheirPictureBetweenRedraws) {
  Camera& view = camera({0, 0, -1}, {1, 1, 0, 1});
  view.target_texture = "test_view";
  view.redraw_every = 3;
  camera({0, 50, -1});
  auto material = colored({1, 1, 1, 1}, kShaderUnlitTexture);
  material->set_main_texture(TextureLibrary::get().render_target("test_view", 64, 64));
  object("quad", material, {0, 50, 0}).transform().set_local_scale({2, 2, 1});
  const std::vector<int> cameras_drawn = {2, 1, 1, 2, 1};
  for (size_t frame = 0; frame < cameras_drawn.size(); ++frame) {
    expect_near(centre(draw()), {1, 1, 0}, "render target on the quad");
    EXPECT_EQ(renderer_->last_frame().cameras, cameras_drawn[frame]) << "frame " << frame;
  }
}

TEST_F(GlRendererTest, FogFadesFarObjectsToItsColour) {
  camera({0, 0, 0}, {0, 0, 0, 1});
  RenderSettings& look =
      Engine::get().scene().create_object("look").add_component<RenderSettings>();
  look.fog = true;
  look.fog_color = {1, 1, 1, 1};
  look.fog_density = 0.05f;
  MeshRenderer& wall = object("quad", colored({0, 0, 0, 1}, kShaderUnlitColor), {0, 0, 5});
  wall.transform().set_local_scale({100, 100, 1});
  const float near_fog = 1.0f - fog_factor(look, 5.0f);
  expect_near(centre(draw()), glm::vec3(near_fog), "5 m away");
  wall.transform().set_position({0, 0, 60});
  expect_near(centre(draw()), glm::vec3(1.0f), "60 m away");
}

TEST_F(GlRendererTest, LinesFaceTheCamera) {
  camera({0, 0, -5}, {0, 0, 0, 1});
  auto& line = Engine::get().scene().create_object("route").add_component<LineRenderer>();
  line.positions = {{-5, 0, 0}, {5, 0, 0}};
  line.width = 0.5f;
  line.color = {1, 1, 0, 1};
  const ScreenImage image = draw();
  expect_near(centre(image), {1, 1, 0}, "on the line");
  expect_near(image.pixel(kWidth / 2, 5), {0, 0, 0}, "above the line", 2);
}

TEST_F(GlRendererTest, BatchesObjectsSharingMeshAndMaterial) {
  renderer_->static_batching = false;  // instancing alone: these boxes could be merged
  camera({0, 0, -30});
  auto shared = colored({1, 1, 1, 1});
  for (int i = 0; i < 50; ++i)
    object("box", shared, {static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 2, 0});
  object("box", colored({1, 0, 0, 1}), {0, 0, 2});
  object("box", shared, {0, 0, -100});  // behind the camera
  draw();
  EXPECT_EQ(renderer_->last_frame().objects, 51);
  EXPECT_EQ(renderer_->last_frame().culled, 1);
  EXPECT_EQ(renderer_->last_frame().draw_calls, 2);
}

// Opaque objects sharing mesh and material draw in one call even with others between them by
// distance, while a mesh drawn with two materials keeps their order: the last one shows.
TEST_F(GlRendererTest, AlikeObjectsDrawTogetherWhatLiesBetweenThem) {
  renderer_->static_batching = false;  // the objects on their own, as moving ones are
  camera({0, 0, -30});
  auto red = colored({1, 0, 0, 1}, kShaderUnlitColor),
       green = colored({0, 1, 0, 1}, kShaderUnlitColor);
  for (int i = 0; i < 6; ++i)  // red and green by turns, farther and farther
    object("box", i % 2 ? green : red,
           {static_cast<float>(i) * 1.5f - 4, 3, static_cast<float>(i)});
  MeshRenderer& both = object("box", red, {0, 0, 8});
  both.materials = {red, green};
  both.transform().set_local_scale({4, 4, 1});
  const ScreenImage image = draw();
  EXPECT_EQ(renderer_->last_frame().objects, 8);
  EXPECT_EQ(renderer_->last_frame().draw_calls, 4);  // the reds, the greens, and the two-coloured
  expect_near(centre(image), {0, 1, 0}, "the box drawn red, then green", 2);
}

// Scenery merged into one mesh per look and cell must look exactly as drawn object by object:
// turned, stretched and mirrored boxes in three colours, under a low sun with shadows.
TEST_F(GlRendererTest, MergedSceneryDrawsTheSamePictureAsObjectByObject) {
  auto scene = [&](bool merged) {
    sunlit_scenery(merged);
    return draw();
  };
  const ScreenImage apart = scene(false);
  const ScreenImage merged = scene(true);
  ASSERT_EQ(renderer_->static_batches().chunks().size(), 2u);  // a cell each: colours differ only
  EXPECT_EQ(renderer_->last_frame().objects, 10);              // 5 objects, shadows and view
  EXPECT_LE(differing_values(apart, merged), static_cast<int>(apart.rgba.size() / 500));
}

// The shadows of still scenery come from a map drawn once for a wide square; each frame's map
// starts as a copy of its part. After the view moves within that square, without drawing the
// wide map again, the shadows must fall where drawing everything afresh puts them.
TEST_F(GlRendererTest, StillSceneryShadowsStayInPlaceAsTheViewMoves) {
  auto scene = [&](bool merged) {
    Camera& eye = sunlit_scenery(merged);
    draw();
    eye.transform().set_position(eye.transform().position() + glm::vec3(7, 0, 5));
    eye.transform().look_at({5, 0, 5});
    return draw();
  };
  const ScreenImage apart = scene(false);
  const ScreenImage merged = scene(true);
  EXPECT_EQ(renderer_->last_frame().shadow_maps, 1) << "the wide map was drawn again";
  EXPECT_LE(differing_values(apart, merged), static_cast<int>(apart.rgba.size() / 500));
}

// Cells are culled by the bounds of all they hold: a cell wholly behind the eye is skipped,
// one whose centre lies outside the view but whose wall reaches into it is drawn.
TEST_F(GlRendererTest, MergedCellsOutsideTheViewAreSkippedOnesReachingIntoItAreDrawn) {
  Camera& eye = camera({0, 0, 0}, {0, 0, 0, 1});
  auto green = colored({0, 1, 0, 1}, kShaderUnlitColor);
  object("box", colored({1, 0, 0, 1}, kShaderUnlitColor), {0, 0, 10});
  object("box", green, {200, 0, -200});  // behind, in a cell of its own
  MeshRenderer& wall = object("box", green, {-60, 0, 20});
  wall.transform().set_local_scale({100, 4, 1});  // from x = -110 to -10, in sight near -12
  const ScreenImage image = draw();
  ASSERT_EQ(renderer_->static_batches().chunks().size(), 3u);
  EXPECT_EQ(renderer_->last_frame().objects, 2);
  EXPECT_EQ(renderer_->last_frame().culled, 1);
  const glm::vec3 p = eye.world_to_screen_point({-12, 0, 19.5f});
  expect_near(image.pixel(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y)), {0, 1, 0},
              "the wall's end", 2);
  expect_near(centre(image), {1, 0, 0}, "the box ahead", 2);
}

// A look's cells in sight draw in one call, each its own range of the look's merged mesh: the
// picture must be the one drawn object by object, and a cell out of sight is left out.
TEST_F(GlRendererTest, CellsOfOneLookInSightDrawInOneCallEachInItsPlace) {
  auto scene = [&](bool merged) {
    Engine::reset();
    renderer_ = &Engine::get().system<GlRenderer>();
    renderer_->static_batching = merged;
    camera({0, 0, 0}, {0, 0, 0, 1});
    const glm::vec4 colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
    for (int i = 0; i < 4; ++i)  // four cells across the view, from left to right
      object("box", colored(colours[i], kShaderUnlitColor), {-75.0f + 50.0f * i, 0, 100})
          .transform()
          .set_local_scale({20, 20, 20});
    object("box", colored({1, 1, 1, 1}, kShaderUnlitColor), {0, 0, -100});  // behind
    return draw();
  };
  const ScreenImage apart = scene(false);
  const ScreenImage merged = scene(true);
  ASSERT_EQ(renderer_->static_batches().chunks().size(), 5u);
  EXPECT_EQ(renderer_->last_frame().draw_calls, 1);
  EXPECT_EQ(renderer_->last_frame().objects, 4);
  EXPECT_EQ(renderer_->last_frame().culled, 1);
  EXPECT_EQ(differing_values(apart, merged), 0);
  const glm::vec3 p = Camera::all_in_draw_order().front()->world_to_screen_point({25, 0, 90});
  expect_near(merged.pixel(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y)), {1, 1, 0},
              "the third box", 2);
}

// A merged object whose material changes how it draws leaves the merged mesh at once, whether
// its colour, its texture or the texture's placement changed: the next frame shows what drawing
// the changed object on its own shows.
TEST_F(GlRendererTest, MergedObjectsWhoseMaterialChangesAreDrawnAnew) {
  struct Case {
    const char* what;
    std::function<void(Material&)> change;
  };
  const std::vector<Case> cases = {
      {"colour",
       [](Material& m) {
         m.color = {0.2f, 1, 0.3f, 1};
       }},
      {"texture", [](Material& m) { m.set_main_texture(generate_texture("brick")); }},
      {"tiling",
       [](Material& m) {
         m.set_texture_scale(kMainTex, {3, 3});
       }},
  };
  for (const Case& c : cases) {
    auto scene = [&](bool merged_first) {
      Engine::reset();
      renderer_ = &Engine::get().system<GlRenderer>();
      renderer_->static_batching = merged_first;
      camera({1, 1.5f, -3}).transform().look_at({0, 0, 0});
      GameObject& sun = Engine::get().scene().create_object("sun");
      sun.transform().look_at({0.3f, -1, 0.6f});
      sun.add_component<Light>();
      auto material = colored({1, 1, 1, 1});
      material->set_main_texture(generate_texture("checker"));
      MeshRenderer& box = object("box", material);
      if (merged_first) {
        draw();
        EXPECT_TRUE(renderer_->static_batches().holds(box)) << c.what;
      }
      c.change(*material);
      const ScreenImage image = draw();
      EXPECT_FALSE(renderer_->static_batches().holds(box)) << c.what;
      return image;
    };
    const ScreenImage changed = scene(true);
    const ScreenImage alone = scene(false);
    EXPECT_EQ(differing_values(changed, alone), 0) << c.what;
  }
}

// Turns its object a little every frame.
class Turner : public Component {
 public:
  void update() override { transform().rotate({0, 5, 0}); }
};

// Whatever moves is drawn where it is this frame: an object with a script is never merged,
// and a merged object that something else moves leaves its cell for good.
TEST_F(GlRendererTest, MovingObjectsAreNeverDrawnFromMergedMeshes) {
  camera({0, 0, -6}, {0, 0, 0, 1});
  MeshRenderer& turning = object("box", colored({0, 0, 1, 1}, kShaderUnlitColor), {-2, 0, 0});
  turning.game_object()->add_component<Turner>();
  MeshRenderer& pushed = object("box", colored({1, 0, 0, 1}, kShaderUnlitColor), {0, 0, 0});
  draw();
  EXPECT_FALSE(renderer_->static_batches().holds(turning));
  EXPECT_TRUE(renderer_->static_batches().holds(pushed));
  const int builds = renderer_->static_batches().builds();

  pushed.transform().set_position({2, 0, 0});
  const ScreenImage image = draw();
  EXPECT_FALSE(renderer_->static_batches().holds(pushed));
  expect_near(centre(image), {0, 0, 0}, "where the box was", 2);
  const glm::vec3 p = Camera::all_in_draw_order().front()->world_to_screen_point({2, 0, -0.5f});
  expect_near(image.pixel(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y)), {1, 0, 0},
              "where the box is now", 2);
  draw();
  draw();
  EXPECT_FALSE(renderer_->static_batches().holds(pushed)) << "merged again once still";
  EXPECT_EQ(renderer_->static_batches().builds(), builds + 1) << "rebuilt once, not every frame";
}

}  // namespace
}  // namespace engine
