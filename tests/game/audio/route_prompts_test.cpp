// The sound zones along the shipped routes, as the level files place them: before
// each turn the driver hears the way the route goes, and the chase camera that rises
// over a junction where cars wait comes down again past it.
#include <gtest/gtest.h>

#include <fstream>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/content.h"

namespace {

using Flags = std::set<std::string>;

struct Zone {
  glm::vec2 at;  // (x, z)
  Flags flags;   // the sound_collider flags the zone sets
};

nlohmann::json level_file(const std::string& level) {
  std::ifstream in(engine::content_dir() / ("prefabs/levels/" + level + ".json"));
  return nlohmann::json::parse(in);
}

// The level's sound zones in the order its route group lists them, which is route order.
std::vector<Zone> zones_of(const std::string& level) {
  std::vector<Zone> out;
  const nlohmann::json file = level_file(level);
  for (const auto& group : file["children"]) {
    if (group.value("name", "") != "Route") continue;
    for (const auto& o : group["children"]) {
      if (o.value("prefab", "") != "prefabs/env/sound_zone.json") continue;
      Zone z{{o["position"][0].get<float>(), o["position"][2].get<float>()}, {}};
      for (const auto& [flag, value] : o["overrides"][""]["components"]["sound_collider"].items())
        if (value.is_boolean() && value.get<bool>()) z.flags.insert(flag);
      out.push_back(z);
    }
  }
  return out;
}

const Zone* zone_near(const std::vector<Zone>& zones, glm::vec2 at) {
  for (const Zone& z : zones)
    if (glm::distance(z.at, at) < 1.0f) return &z;
  return nullptr;
}

// Each row worked out from the level's plan: where its route heads before and after.
TEST(RoutePrompts, TheZoneBeforeEachTurnPromptsTheWayTheRouteTurns) {
  struct Case {
    const char* level;
    glm::vec2 at;
    Flags flags;
    const char* why;
  };
  const Case cases[] = {
      {"city/level_3", {-40, -70}, {"forward"}, "north, straight over the junction at z -40"},
      {"city/level_3", {-40, 10}, {"right_"}, "north, then east at (-40, 40)"},
      {"city/level_4", {50, 20}, {"left_", "cam_height_set"}, "north, then west; cars wait"},
      {"city/level_4", {30, 50}, {"cam_hight_reset"}, "20 m past that junction, heading west"},
      {"city/level_8", {-45, 0}, {"right_"}, "west, then north at (-75, 0)"},
      {"city/level_6",
       {-60, -10},
       {"reset_cam", "anim_trigger"},
       "south towards the paint garage: its door opens, the driving camera comes back"},
      {"snow/level_2", {40, -10}, {"right_"}, "south, then west (the plan turned half round)"},
      {"desert/level_3", {-60, 60}, {"left_"}, "west, then south (turned three quarters)"},
  };
  for (const Case& c : cases) {
    const std::vector<Zone> zones = zones_of(c.level);
    const Zone* z = zone_near(zones, c.at);
    ASSERT_NE(z, nullptr) << c.level << ": " << c.why;
    EXPECT_EQ(z->flags, c.flags) << c.level << ": " << c.why;
  }
}

// A raise that is not followed by a lower would leave the chase camera 5 m higher for
// the rest of the level, and the next raise 10 m.
TEST(RoutePrompts, EveryRaisedChaseCameraComesDownBeforeTheNextRaiseAndTheEnd) {
  for (const char* mode : {"city", "snow", "desert"}) {
    int prompts = 0;
    for (int n = 1; n <= 10; ++n) {
      const std::string level = std::string(mode) + "/level_" + std::to_string(n);
      int raised = 0;
      for (const Zone& z : zones_of(level)) {
        raised += static_cast<int>(z.flags.count("cam_height_set"));
        raised -= static_cast<int>(z.flags.count("cam_hight_reset"));
        EXPECT_GE(raised, 0) << level;
        EXPECT_LE(raised, 1) << level;
        prompts += static_cast<int>(z.flags.count("left_") + z.flags.count("right_") +
                                    z.flags.count("forward"));
      }
      EXPECT_EQ(raised, 0) << level;
    }
    EXPECT_GE(prompts, 9) << mode << ": a prompt on nearly every level";
  }
}

}  // namespace
