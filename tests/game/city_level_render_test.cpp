// What a player sees at the start of the first city level, drawn by the real
// renderer on the offscreen driver: sky above, road below, the bus ahead in
// the middle, the countdown written at the top.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/frame/engine.h"
#include "engine/platform/gl/gl_renderer.h"
#include "engine/platform/gl_ui_renderer.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/window.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/level_start.h"

namespace {

struct Share {
  int matching = 0;
  int total = 0;
  double fraction() const { return total ? static_cast<double>(matching) / total : 0.0; }
};

// The share of pixels in a box (from the top-left, in pixels) that pass a test.
template <class Test>
Share share(const engine::ScreenImage& image, int x0, int y0, int x1, int y1, Test test) {
  Share s;
  for (int y = y0; y < y1; y += 2)
    for (int x = x0; x < x1; x += 2) {
      glm::u8vec4 p = image.pixel(x, y);
      ++s.total;
      if (test(int(p.r), int(p.g), int(p.b))) ++s.matching;
    }
  return s;
}

class CityLevelRender : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    window = engine::Window::open_offscreen(1280, 720);
    if (!window) GTEST_SKIP() << "no OpenGL context on this machine";
    engine::GlUiRenderer::attach(engine::Engine::get().system<engine::GlRenderer>());
  }
  void TearDown() override { engine::Engine::reset(); }

  engine::ScreenImage start_of_first_city_level() {
    engine::SceneManager::get().load_build_list("build.json");
    EXPECT_TRUE(start_level(0, 0));
    engine::Engine::get().frames(90);  // the bus settles and the camera catches up
    return engine::read_screen();
  }

  std::unique_ptr<engine::Window> window;
};

TEST_F(CityLevelRender, SkyRoadBusAndCountdownAreWhereAPlayerExpectsThem) {
  const engine::ScreenImage image = start_of_first_city_level();
  ASSERT_EQ(image.width, 1280);

  const Share sky =
      share(image, 560, 90, 720, 130, [](int r, int, int b) { return b > 170 && b > r + 30; });
  EXPECT_GT(sky.fraction(), 0.5) << "blue sky above the street";

  const Share road = share(image, 330, 590, 400, 640, [](int r, int g, int b) {
    return r < 120 && g < 120 && b < 130 && std::abs(r - g) < 20 && std::abs(g - b) < 25;
  });
  EXPECT_GT(road.fraction(), 0.6) << "dark asphalt at the bottom";

  const Share bus = share(image, 560, 300, 720, 520,
                          [](int r, int g, int b) { return b > r + 40 && b > g + 10; });
  EXPECT_GT(bus.fraction(), 0.3) << "the blue city bus ahead in the middle";

  const Share countdown = share(image, 560, 25, 720, 75,
                                [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; });
  EXPECT_GT(countdown.matching, 20) << "the countdown's white digits";
}

}  // namespace
