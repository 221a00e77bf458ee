/*
 * Checks when a marker counts as shown: hiding its object is undone by showing it again, but
 * remove_now is final.
 */
#include "mapview/map_marker.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/frame/engine.h"

namespace mapview {
namespace {

using engine::Engine;

TEST(MapMarkerTest, ShownWhileEnabledAndActiveUntilRemovedForGood) {
  Engine::reset();
  engine::Scene& scene = Engine::get().scene();
  auto& stop = scene.create_object("stop");
  auto& fuel = scene.create_object("fuel");
  MapMarker& a = stop.add_component<MapMarker>();
  MapMarker& b = fuel.add_component<MapMarker>();
  EXPECT_EQ(shown_markers(scene), (std::vector<MapMarker*>{&a, &b}));

  fuel.set_active(false);
  EXPECT_FALSE(b.shown());
  fuel.set_active(true);
  EXPECT_TRUE(b.shown());

  a.remove_now();
  EXPECT_FALSE(a.shown());
  EXPECT_EQ(shown_markers(scene), std::vector<MapMarker*>{&b});
  // Toggling the component would bring a merely disabled marker back. The removed one stays hidden
  // although the component itself is still alive.
  a.set_enabled(false);
  a.set_enabled(true);  // removed markers never come back
  EXPECT_FALSE(a.shown());
  EXPECT_TRUE(a.alive());
}

}  // namespace
}  // namespace mapview
