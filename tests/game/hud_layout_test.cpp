// The driving HUD of every mode on the screens players have: a 4:3 monitor,
// 720p and 1080p, and an ultra-wide. Each widget (a gauge, a label, the
// minimap, a driving button) must sit on the screen clear of every other, and
// a house banner must never cover one of the driving buttons. The round minimap
// must be one picture from one camera in every level of every mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/level_start.h"
#include "vehicle/drive_controls.h"

namespace {

struct Widget {
  std::string name;
  engine::Rect rect;
};

engine::Rect merged(const engine::Rect& a, const engine::Rect& b) {
  const glm::vec2 lo = glm::min(a.min, b.min);
  return {lo, glm::max(a.max(), b.max()) - lo};
}

// A child of a canvas, or one of the driving buttons, which count one by one.
bool is_widget(const engine::Transform& t) {
  const engine::Transform* parent = t.parent();
  if (!parent || t.game_object().get_component<engine::Canvas>()) return false;
  return parent->game_object().get_component<engine::Canvas>() ||
         parent->game_object().get_component<vehicle::DriveControls>();
}

// The HUD's widgets, each with the rect that its visible graphics cover together. A clear
// graphic (the camera's drag area under the whole HUD) only catches the pointer.
std::vector<Widget> visible_widgets(const engine::Transform& hud) {
  std::vector<Widget> widgets;
  for (const engine::UiDrawItem& item : engine::UiSystem::get().draw_list()) {
    const engine::Transform* t = &item.graphic->game_object()->transform();
    if (!t->is_child_of(hud) || item.graphic->colour.a == 0.0f) continue;
    while (t && !is_widget(*t)) t = t->parent();
    if (!t) continue;
    const std::string& name = t->game_object().name;
    auto known = std::find_if(widgets.begin(), widgets.end(),
                              [&](const Widget& w) { return w.name == name; });
    if (known == widgets.end())
      widgets.push_back({name, item.rect});
    else
      known->rect = merged(known->rect, item.rect);
  }
  return widgets;
}

std::string describe(const Widget& w) {
  return w.name + " [" + std::to_string(int(w.rect.min.x)) + "," +
         std::to_string(int(w.rect.min.y)) + " " + std::to_string(int(w.rect.size.x)) + "x" +
         std::to_string(int(w.rect.size.y)) + "]";
}

struct Case {
  int mode;
  glm::vec2 screen;
};

class HudLayout : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::settings().set_text("touch_controls", "always");  // every button on screen
    engine::settings().set_bool("show_fps", true);
    engine::UiSystem::get().set_screen_size(GetParam().screen);
  }
  void TearDown() override {
    engine::settings().reset();
    engine::Engine::reset();
  }
};

TEST_P(HudLayout, EveryWidgetIsOnScreenAndClearOfTheOthers) {
  const Case c = GetParam();
  engine::SceneManager::get().load_build_list("build.json");
  ASSERT_TRUE(start_level(c.mode, 0));
  engine::Engine::get().frames(30);
  engine::GameObject* hud = engine::Engine::get().scene().find("HUD");
  ASSERT_TRUE(hud);

  const std::vector<Widget> widgets = visible_widgets(hud->transform());
  std::string names;
  for (const Widget& w : widgets) names += describe(w) + " ";
  ASSERT_GE(widgets.size(), 8u) << "gauges, labels, minimap and the driving buttons: " << names;
  for (size_t i = 0; i < widgets.size(); ++i) {
    const Widget& a = widgets[i];
    EXPECT_TRUE(a.rect.min.x >= 0.0f && a.rect.min.y >= 0.0f && a.rect.max().x <= c.screen.x &&
                a.rect.max().y <= c.screen.y)
        << describe(a) << " leaves the screen";
    for (size_t j = i + 1; j < widgets.size(); ++j)
      EXPECT_FALSE(a.rect.overlaps(widgets[j].rect))
          << describe(a) << " overlaps " << describe(widgets[j]);
  }
}

TEST_P(HudLayout, AHouseBannerNeverCoversADrivingButton) {
  const Case c = GetParam();
  engine::SceneManager::get().load_build_list("build.json");
  ASSERT_TRUE(start_level(c.mode, 0));
  engine::Engine::get().frames(30);
  std::vector<engine::Rect> controls, banners;
  for (const engine::UiDrawItem& item : engine::UiSystem::get().draw_list()) {
    const engine::GameObject& object = *item.graphic->game_object();
    if (object.name.rfind("HouseSmallBanner", 0) == 0 ||
        object.name.rfind("HouseMediumBanner", 0) == 0)
      banners.push_back(item.rect);
    else if (auto* s = object.get_component<engine::Selectable>(); s && s->usable())
      controls.push_back(item.rect);
  }
  ASSERT_FALSE(controls.empty());
  for (const engine::Rect& banner : banners)
    for (const engine::Rect& control : controls) EXPECT_FALSE(banner.overlaps(control));
}

// The minimap picture is drawn by the scene's map camera, whose round mask (plates just
// under it) clears the picture's corners. A second camera drawing into the same picture
// (a level bringing its own) sees the first one's mask off-centre: a crescent of the
// world inside the ring. Every level of the mode is in its scene, active or not.
TEST(MinimapPicture, OneCameraDrawsItInEveryLevelOfEveryMode) {
  static const char* modes[] = {"city", "snow", "desert", "parking", "stunt"};
  for (int mode = 0; mode < 5; ++mode) {
    engine::Engine::reset();
    engine::SceneManager::get().load_build_list("build.json");
    ASSERT_TRUE(start_level(mode, 0)) << modes[mode];
    std::vector<std::string> drawing;
    for (engine::Camera* camera : engine::Engine::get().scene().find_components<engine::Camera>(
             /*include_inactive=*/true))
      if (camera->target_texture == "minimap") drawing.push_back(camera->game_object()->name);
    ASSERT_EQ(drawing.size(), 1u) << modes[mode] << ": " << testing::PrintToString(drawing);
    engine::GameObject* map_camera = engine::Engine::get().scene().find(drawing.front());
    ASSERT_TRUE(map_camera) << modes[mode];
    EXPECT_TRUE(map_camera->transform().find("Mask")) << modes[mode] << ": no round mask";
  }
  engine::Engine::reset();
}

std::vector<Case> cases() {
  std::vector<Case> all;
  for (int mode = 0; mode < 5; ++mode)
    for (glm::vec2 screen :
         {glm::vec2(1024, 768), glm::vec2(1280, 720), glm::vec2(1920, 1080), glm::vec2(2560, 1080)})
      all.push_back({mode, screen});
  return all;
}

std::string case_name(const testing::TestParamInfo<Case>& info) {
  static const char* modes[] = {"city", "snow", "desert", "parking", "stunt"};
  return std::string(modes[info.param.mode]) + "_" + std::to_string(int(info.param.screen.x)) +
         "x" + std::to_string(int(info.param.screen.y));
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout, testing::ValuesIn(cases()), case_name);

}  // namespace
