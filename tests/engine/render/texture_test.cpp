/*
 * Checks textures made by generators, loaded from PNG files or set up as render targets, along
 * with the pixel bytes behind them. Pixels are RGBA, four bytes each, and row 0 is the bottom of
 * the image. Generated and loaded textures make their bytes on first read, can drop them with
 * release_pixels() and make them again later, but a texture changed by set_pixel() keeps its
 * bytes. generate_texture() builds a new texture on each call, while the library returns the same
 * one for the same name.
 */
#include "engine/render/texture.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>

#include "engine/scene/content.h"

namespace engine {
namespace {

TEST(TextureLibrary, EveryGeneratedTextureIsMadeTheSameEachTime) {
  for (const std::string& name : TextureLibrary::generated_names()) {
    SCOPED_TRACE(name);
    auto a = generate_texture(name);
    auto b = generate_texture(name);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), name);
    EXPECT_EQ(a->pixels().size(), static_cast<size_t>(a->width()) * a->height() * 4);
    // Compares two separately made textures byte by byte, so a generator that used changing random
    // numbers would fail here.
    EXPECT_EQ(a->pixels(), b->pixels());
    EXPECT_EQ(TextureLibrary::get().require(name), TextureLibrary::get().require(name));
  }
}

TEST(TextureLibrary, GeneratorsDrawTheirPatterns) {
  auto checker = generate_texture("checker");
  // A step of 8 along one axis lands on the other colour; the same step along both axes returns to
  // the first.
  EXPECT_NE(checker->pixel(0, 0), checker->pixel(8, 0));
  EXPECT_EQ(checker->pixel(0, 0), checker->pixel(8, 8));
  auto white = generate_texture("white");
  EXPECT_EQ(white->pixel(1, 1), glm::u8vec4(255));
  // Liveries are light above and darker in their pattern, to be tinted by the paint colour.
  auto twotone = generate_texture("paint_twotone");
  // The last row is the top of the image, so this reads the light upper part and the next check
  // the darker bottom.
  EXPECT_EQ(twotone->pixel(0, twotone->height() - 1), glm::u8vec4(255));
  EXPECT_LT(twotone->pixel(0, 0).r, 128);
  auto road = generate_texture("road_lines");
  EXPECT_GT(road->pixel(12, 5).r, 200);                 // edge line
  EXPECT_LT(road->pixel(road->width() / 4, 5).r, 100);  // asphalt between the lines
}

TEST(TextureLibrary, UnknownNamesAreNotFound) {
  EXPECT_EQ(TextureLibrary::get().find("lava"), nullptr);
  // A path with no file behind it gives null just like an unknown generator name; only require()
  // turns that into an exception.
  EXPECT_EQ(TextureLibrary::get().find("textures/missing.png"), nullptr);
  EXPECT_THROW(TextureLibrary::get().require("lava"), DataError);
}

TEST(TextureLibrary, LoadsFilesUnderTheContentFolderBottomRowFirst) {
  const auto saved = content_dir();
  const auto dir = std::filesystem::temp_directory_path() / "busway_texture_test";
  std::filesystem::create_directories(dir / "textures");
  // 1 x 2 image: red on top, blue below.
  const unsigned char rgba[] = {255, 0, 0, 255, 0, 0, 255, 255};
  ASSERT_TRUE(stbi_write_png((dir / "textures/flag.png").string().c_str(), 1, 2, 4, rgba, 4));
  set_content_dir(dir);
  auto t = TextureLibrary::get().find("textures/flag.png");
  // Put back before the first ASSERT on the result, which would leave the test and keep the
  // temporary folder as the content folder for later tests.
  set_content_dir(saved);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 1);
  EXPECT_EQ(t->height(), 2);
  // PNG files store the top row first, so loading flips the rows: blue, written second, ends up at
  // row 0.
  EXPECT_EQ(t->pixel(0, 0), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(t->pixel(0, 1), glm::u8vec4(255, 0, 0, 255));
  std::filesystem::remove_all(dir);
}

// A texture the GPU holds lets its pixels go; reading them again must give the very same image,
// from its generator or its file, while pixels changed by hand are never let go.
TEST(Texture, PixelsLetGoAreMadeAgainExactlyWhileHandChangedOnesStay) {
  const auto dir = std::filesystem::temp_directory_path() / "busway_texture_release_test";
  std::filesystem::create_directories(dir);
  const unsigned char rgba[] = {10, 20, 30, 255, 40, 50, 60, 128, 70, 80, 90, 255, 1, 2, 3, 4};
  ASSERT_TRUE(stbi_write_png((dir / "quad.png").string().c_str(), 2, 2, 4, rgba, 8));
  const std::shared_ptr<Texture> made[] = {generate_texture("brick"),
                                           generate_texture("paint_stripe"),
                                           load_texture_file(dir / "quad.png", "quad")};
  for (const auto& t : made) {
    SCOPED_TRACE(t->name());
    EXPECT_FALSE(t->holds_pixels()) << "made before anything asked for them";
    // A copy, not a reference, since release_pixels() drops the texture's own bytes.
    const std::vector<std::uint8_t> first = t->pixels();
    ASSERT_EQ(first.size(), static_cast<size_t>(t->width()) * t->height() * 4);
    // Byte offset of pixel (1, 1): one full row plus one pixel, times four. For the 2 x 2 file
    // that is (2 + 1) x 4 = 12, where the bytes 1, 2, 3, 4 start.
    const size_t at_1_1 = (static_cast<size_t>(t->width()) + 1) * 4;
    const glm::u8vec4 pixel_1_1(first[at_1_1], first[at_1_1 + 1], first[at_1_1 + 2],
                                first[at_1_1 + 3]);
    t->release_pixels();
    EXPECT_FALSE(t->holds_pixels());
    EXPECT_EQ(t->pixels(), first);
    t->set_pixel(0, 0, {9, 8, 7, 6});
    t->release_pixels();
    EXPECT_TRUE(t->holds_pixels()) << "hand-changed pixels have no other copy";
    EXPECT_EQ(t->pixel(0, 0), glm::u8vec4(9, 8, 7, 6));
    // Changing one pixel must leave the rest of the image as it was, even though the bytes had
    // just been made again.
    EXPECT_EQ(t->pixel(1, 1), pixel_1_1);
  }
  // Removed only after the loop, because the file texture reads its pixels from disk again after a
  // release.
  std::filesystem::remove_all(dir);
}

TEST(TextureLibrary, RenderTargetsKeepTheirSizeAndHaveNoPixels) {
  auto rt = TextureLibrary::get().render_target("test_minimap", 128, 64);
  EXPECT_TRUE(rt->render_target());
  EXPECT_TRUE(rt->pixels().empty());
  EXPECT_EQ(rt->width(), 128);
  // Asking again under a known name returns the first target and ignores the new size.
  EXPECT_EQ(TextureLibrary::get().render_target("test_minimap", 512, 512), rt);
  EXPECT_EQ(TextureLibrary::get().find("test_minimap"), rt);
}

TEST(Texture, PixelChangesBumpTheVersion) {
  Texture t("dot", 2, 2);
  const auto before = t.version();
  // In C++, -1 % 2 is -1, so wrapping negative coordinates takes more than a plain remainder.
  t.set_pixel(3, -1, {1, 2, 3, 4});  // wraps to (1, 1)
  EXPECT_GT(t.version(), before);
  EXPECT_EQ(t.pixel(1, 1), glm::u8vec4(1, 2, 3, 4));
}

TEST(Texture, EachMipmapLevelAveragesTheTwoByTwoBeneath) {
  struct Case {
    int width, height;
    std::vector<std::uint8_t> rgba;
    std::vector<std::uint8_t> expected;
  };
  // Red in the first case is (0 + 100 + 0 + 100) / 4 = 50, green 61 / 4 = 15.25 gives 15, and blue
  // 510 / 4 = 127.5 rounds up to 128.
  const std::vector<Case> cases = {
      // 2x2 to 1x1: the rounded mean of each channel.
      {2, 2, {0, 10, 255, 255, 100, 10, 255, 0, 0, 20, 0, 255, 100, 21, 0, 0}, {50, 15, 128, 128}},
      // 3x1 to 1x1: the odd column is left out, a single row counts twice.
      {3, 1, {0, 0, 0, 0, 200, 200, 200, 200, 9, 9, 9, 9}, {100, 100, 100, 100}},
      // 1x2 to 1x1: a single column counts twice.
      {1, 2, {40, 0, 0, 0, 80, 0, 0, 0}, {60, 0, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(half_size_rgba(c.rgba, c.width, c.height), c.expected) << c.width << "x" << c.height;
}

}  // namespace
}  // namespace engine
