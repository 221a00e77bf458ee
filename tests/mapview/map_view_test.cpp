/*
 * Checks how a map view places pins for markers and how it follows the chosen bus. MapPins sets up
 * a camera looking straight down, each test adds markers, and a drawn frame makes or moves the
 * pins, so positions are read after a frame. The last test builds its own scene, because the bus
 * is chosen when the view becomes active.
 */
#include "mapview/map_view.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/application.h"
#include "engine/frame/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "mapview/map_marker.h"

namespace mapview {
namespace {

using engine::Engine;
using engine::GameObject;

constexpr float kFrame = 1.0f / 60.0f;

class MapPins : public ::testing::Test {
 protected:
  // The view hangs at height 90, turned 90 degrees about x to face down. The orthographic size of
  // 50 is the half-height of the picture, and the expected rim distance and pin scale are worked
  // out from it.
  void SetUp() override {
    Engine::reset();
    GameObject& view_object = scene().create_object("MapCamera");
    view_object.transform().set_position({0.0f, 90.0f, 0.0f});
    view_object.transform().set_euler_angles({90.0f, 0.0f, 0.0f});
    auto& camera = view_object.add_component<engine::Camera>();
    camera.orthographic = true;
    camera.orthographic_size = 50.0f;
    view = &view_object.add_component<MapView>();
  }

  static engine::Scene& scene() { return Engine::get().scene(); }

  // The icon also names the object, and it decides how a far marker is treated.
  MapMarker& marker(const char* icon, glm::vec3 at, glm::vec4 color = glm::vec4(1.0f)) {
    GameObject& o = scene().create_object(icon);
    o.transform().set_position(at);
    MapMarker& m = o.add_component<MapMarker>();
    m.icon = icon;
    m.color = color;
    return m;
  }

  // Needs a pin to exist already, so call it after a drawn frame; pin_of gives null before that.
  glm::vec3 pin_at(const MapMarker& m) const { return view->pin_of(m)->transform().position(); }

  MapView* view = nullptr;
};

TEST_F(MapPins, EachShownMarkerIsPinnedBelowTheViewWithFarStopsOnTheRim) {
  const glm::vec4 red(0.9f, 0.1f, 0.1f, 1.0f);
  MapMarker& stop = marker("stop", {10.0f, 2.0f, 20.0f}, red);
  MapMarker& fuel = marker("fuel", {100.0f, 2.0f, 0.0f});
  MapMarker& stand = marker("stand", {0.0f, 2.0f, -100.0f});
  Engine::get().frame(kFrame);
  // The stop lies in view and keeps its x and z. The fuel marker at x = 100 is drawn in to this
  // distance, while the stand, just as far out, stays at z = -100. Each pin hangs at 85, five
  // below the view.
  const float reach = view->rim * 50.0f;
  struct Case {
    const MapMarker& marker;
    glm::vec3 pin;
  };
  for (const Case& c : {Case{stop, {10.0f, 85.0f, 20.0f}}, Case{fuel, {reach, 85.0f, 0.0f}},
                        Case{stand, {0.0f, 85.0f, -100.0f}}}) {
    ASSERT_NE(view->pin_of(c.marker), nullptr) << c.marker.icon;
    EXPECT_LT(glm::distance(pin_at(c.marker), c.pin), 1e-4f) << c.marker.icon;
  }
  // The stop's face wears its colour; the pin grows with the view.
  GameObject* face = &view->pin_of(stop)->transform().find("Face")->game_object();
  EXPECT_EQ(face->get_component<engine::MeshRenderer>()->shared_material()->color, red);
  EXPECT_NEAR(view->pin_of(stop)->transform().local_scale().x, view->pin_size * 50.0f, 1e-5f);
}

TEST_F(MapPins, APinFollowsTheViewAndGoesWithItsMarker) {
  MapMarker& stop = marker("stop", {0.0f, 2.0f, 80.0f});
  MapMarker& fuel = marker("fuel", {-20.0f, 2.0f, 0.0f});
  Engine::get().frame(kFrame);
  // The stop is 80 from the view's centre, beyond the rim. Once the view moves to z = 60 it is
  // just 20 away, so the pin returns to the marker's own place.
  EXPECT_LT(glm::distance(pin_at(stop), glm::vec3(0.0f, 85.0f, view->rim * 50.0f)), 1e-4f);
  view->transform().set_position({0.0f, 90.0f, 60.0f});  // the bus drove on
  Engine::get().frame(kFrame);
  EXPECT_LT(glm::distance(pin_at(stop), glm::vec3(0.0f, 85.0f, 80.0f)), 1e-4f);

  // Two ways to go: a removed marker keeps its pin, now inactive, while a destroyed object takes
  // its pin away altogether.
  stop.remove_now();
  engine::destroy(fuel.game_object());
  Engine::get().frame(kFrame);
  EXPECT_FALSE(view->pin_of(stop)->active_self());
  EXPECT_EQ(view->pin_of(fuel), nullptr) << "a marker gone with its object";
}

TEST_F(MapPins, PinsWaitUntilSomethingDraws) {
  MapMarker& stop = marker("stop", {10.0f, 2.0f, 20.0f});
  engine::Application::set_drawing(false);
  Engine::get().frames(3, kFrame);
  // The switch is static, so it is turned back on before the checks; a failed ASSERT would
  // otherwise leave drawing off for later tests.
  engine::Application::set_drawing(true);
  EXPECT_EQ(view->pin_of(stop), nullptr) << "pinned while nobody draws";
  Engine::get().frame(kFrame);
  ASSERT_NE(view->pin_of(stop), nullptr);
  EXPECT_LT(glm::distance(pin_at(stop), glm::vec3(10.0f, 85.0f, 20.0f)), 1e-4f);
}

TEST(MapViewFollow, TakesTheSelectedBusAndKeepsOverItAtItsOwnHeight) {
  Engine::reset();
  engine::Scene& scene = Engine::get().scene();
  GameObject& buses = scene.create_object("buses");
  scene.create_object("bus1", &buses);
  GameObject& coach = scene.create_object("bus2", &buses);
  // A copy of the shared callback, put back once the view has used it.
  const auto keep = MapView::selected_bus();
  // Index 1 means the second child of buses, which is the coach.
  MapView::selected_bus() = [] { return 1; };
  GameObject& view_object = scene.create_object("MapCamera");
  view_object.transform().set_position({0.0f, 90.0f, 0.0f});
  // Inactive until bus is set, since activation is when the target is looked up.
  view_object.set_active(false);
  MapView& view = view_object.add_component<MapView>();
  view.bus.reset(&buses);
  view_object.set_active(true);
  MapView::selected_bus() = keep;
  ASSERT_EQ(view.target.get(), &coach);
  coach.transform().set_position({7.0f, 3.0f, -12.0f});
  Engine::get().frame(kFrame);
  // Takes x and z from the coach but keeps its own height of 90, not the coach's 3.
  EXPECT_EQ(view_object.transform().position(), glm::vec3(7.0f, 90.0f, -12.0f));
}

}  // namespace
}  // namespace mapview
