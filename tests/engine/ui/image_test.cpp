/*
 * Checks that an image's fill amount stays between 0 and 1 whichever way it is written: through
 * the setter, through loaded data or through text. The last two go through the field information
 * in the type registry, which must already know the Image type. Each test resets the engine and
 * adds one image to the fresh scene. The same route is used to load enum fields by name.
 */
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/reflect/registry.h"
#include "ui_test_support.h"

namespace engine {
namespace {

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::reset(); }
  Image& image() { return Engine::get().scene().create_object("Gauge").add_component<Image>(); }
  const FieldInfo& fill_field() { return *TypeRegistry::get().find("Image")->field("fill_amount"); }
};

TEST_F(ImageTest, FillIsClampedOnEveryWrite) {
  // NaN needs its own case: it fails every ordered comparison, so a clamp that only looks for
  // values below 0 or above 1 would let it through. It must read back as 0.
  struct Case {
    float written;
    float read;
  } cases[] = {{-1.0f, 0.0f},
               {0.5f, 0.5f},
               {1.2f, 1.0f},
               {0.0f, 0.0f},
               {1.0f, 1.0f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f},
               {std::numeric_limits<float>::infinity(), 1.0f}};
  Image& gauge = image();
  for (const Case& c : cases) {
    gauge.set_fill_amount(c.written);
    EXPECT_EQ(gauge.fill_amount(), c.read) << "written " << c.written;
  }
}

TEST_F(ImageTest, AddingPastFullEndsAtExactlyOne) {
  Image& gauge = image();
  gauge.set_fill_amount(0.95f);
  gauge.set_fill_amount(gauge.fill_amount() + 0.1f);
  EXPECT_EQ(gauge.fill_amount(), 1.0f);
  EXPECT_EQ(clamp01(0.95f + 0.1f), 1.0f);

  gauge.set_fill_amount(0.0f);
  // The fill goes 0.3, 0.6, 0.9 and then stops at 1, and the later additions must not move it.
  for (int i = 0; i < 7; ++i) gauge.set_fill_amount(gauge.fill_amount() + 0.3f);
  EXPECT_EQ(gauge.fill_amount(), 1.0f);
}

TEST_F(ImageTest, FillIsClampedWhenLoadedAndWhenSetAsText) {
  Image& gauge = image();
  test::MapContext ctx;
  fill_field().load(gauge, 1.7, ctx);
  EXPECT_EQ(gauge.fill_amount(), 1.0f);
  fill_field().load(gauge, -0.25, ctx);
  EXPECT_EQ(gauge.fill_amount(), 0.0f);
  // A value of the wrong kind is an error, unlike a number out of range, which is clamped.
  EXPECT_THROW(fill_field().load(gauge, "full", ctx), DataError);

  // Text out of range is accepted and clamped as well, so the call still reports success.
  EXPECT_TRUE(fill_field().from_text(gauge, "3"));
  EXPECT_EQ(gauge.fill_amount(), 1.0f);
  EXPECT_TRUE(fill_field().from_text(gauge, "0.25"));
  EXPECT_EQ(fill_field().to_text(gauge), "0.25");
}

TEST_F(ImageTest, TypeAndFillMethodLoadByName) {
  Image& gauge = image();
  test::MapContext ctx;
  const TypeInfo& info = *TypeRegistry::get().find("Image");
  ASSERT_NE(info.field("image_type"), nullptr);
  info.field("image_type")->load(gauge, "filled", ctx);
  info.field("fill_method")->load(gauge, "radial360", ctx);
  EXPECT_EQ(gauge.type, ImageType::filled);
  EXPECT_EQ(gauge.fill_method, FillMethod::radial360);
  // The exception is caught by hand so that its wording can be checked, since the message lists
  // the valid names.
  try {
    info.field("fill_method")->load(gauge, "diagonal", ctx);
    FAIL() << "an unknown fill method loaded";
  } catch (const DataError& e) {
    EXPECT_STREQ(e.what(), "expected one of horizontal, vertical, radial360, found 'diagonal'");
  }
}

}  // namespace
}  // namespace engine
