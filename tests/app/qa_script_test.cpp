// QA scripts: a line whose command or arguments do not fit is reported with
// its file and line, and nothing of the script runs.
#include "app/qa_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/store/store.h"

namespace {

struct BadScript {
  std::string text;
  std::string message;  // the whole report for "bad.qa"
};

TEST(QaScript, LinesThatDoNotFitTheirCommandAreReportedAndNothingRuns) {
  // The message names the first check that fails: the number of arguments, then whether the text
  // is a decimal number, then its range. So 1e400, too large for a double, is not a number, while
  // 1e300 is one and fails on its range; inf, nan and hexadecimal are refused as numbers. For
  // frames, 1e10 misses the whole-number range, and -3 lies within it but is no count.
  const BadScript cases[] = {
      {"move bus1 0 0.6", "bad.qa:1: move bus1 0 0.6: 'move' needs 4 or 5 arguments, not 3"},
      {"move bus1 0 0.6 -20 0 9",
       "bad.qa:1: move bus1 0 0.6 -20 0 9: 'move' needs 4 or 5 "
       "arguments, not 6"},
      {"pref coins 2147483648",
       "bad.qa:1: pref coins 2147483648: '2147483648' is not a whole "
       "number from -2147483648 to 2147483647"},
      {"expect-pref coins -2147483649",
       "bad.qa:1: expect-pref coins -2147483649: "
       "'-2147483649' is not a whole number from -2147483648 "
       "to 2147483647"},
      {"frames 1e10",
       "bad.qa:1: frames 1e10: '1e10' is not a whole number from -2147483648 to "
       "2147483647"},
      {"frames -3", "bad.qa:1: frames -3: '-3' is not a count of 0 or more"},
      {"frames inf", "bad.qa:1: frames inf: 'inf' is not a number"},
      {"seconds inf", "bad.qa:1: seconds inf: 'inf' is not a number"},
      {"seconds nan", "bad.qa:1: seconds nan: 'nan' is not a number"},
      {"seconds 1e300",
       "bad.qa:1: seconds 1e300: '1e300' is not a number of seconds from 0 to "
       "35791394"},
      {"seconds -1", "bad.qa:1: seconds -1: '-1' is not a number of seconds from 0 to 35791394"},
      {"seconds 1e400", "bad.qa:1: seconds 1e400: '1e400' is not a number"},
      {"scene 0x10", "bad.qa:1: scene 0x10: '0x10' is not a number"},
      {"expect-fill Gauge 0x1", "bad.qa:1: expect-fill Gauge 0x1: '0x1' is not a number"},
      {"expect-active Panel yes", "bad.qa:1: expect-active Panel yes: 'yes' is not true or false"},
      {"drive 1 2", "bad.qa:1: drive 1 2: 'drive' needs 3 arguments, not 2"},
      {"place bus1 0", "bad.qa:1: place bus1 0: 'place' needs 3 to 5 arguments, not 2"},
      {"call Bus Game_Manager",
       "bad.qa:1: call Bus Game_Manager: 'call' needs 3 or more "
       "arguments, not 2"},
      {"expect-scene", "bad.qa:1: expect-scene: 'expect-scene' needs 1 argument, not 0"},
      {"teleport bus1", "bad.qa:1: teleport bus1: unknown command 'teleport'"},
      {"# only a comment\n\n", "bad.qa: the script has no commands"},
      {"", "bad.qa: the script has no commands"},
      // A bad line further down stops the lines above it from running.
      {"pref coins 77\nframes 1\nframes 1 2",
       "bad.qa:3: frames 1 2: 'frames' needs 1 argument, "
       "not 2"},
  };
  for (const BadScript& c : cases) {
    // Each case starts from 5, and the last script would set 77 on its first line. Still finding 5
    // afterwards shows that the whole text is checked before a command runs.
    engine::store().set_int("coins", 5);
    const busway::ScriptResult result = busway::run_qa_script_text(c.text, "bad.qa");
    EXPECT_FALSE(result.passed) << c.text;
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(engine::store().get_int("coins"), 5) << c.text;
  }
}

TEST(QaScript, ArgumentsAtTheEndsOfTheirRangesFit) {
  const char* text =
      "pref coins -2147483648   # a comment\n"
      "expect-pref coins 2147483647\n"
      "frames 0\n"
      "seconds 35791394\n"
      "move bus1 1.5e2 -0.25 3 90\n"
      "expect-log\n"
      "expect-text Label\n";
  // The script is only checked here, not run. If run, it would fail: coins is set to the lowest
  // value and then expected at the highest, and the seconds line alone asks for over 400 days.
  const busway::ScriptResult result = busway::check_qa_script_text(text, "ok.qa");
  EXPECT_TRUE(result.passed) << result.message;
}

// "place" stands an object on the surface under a point nearest its own height: a deck
// in the sky over the sea, the road under an arch; the object's own collider is no ground.
TEST(QaScript, PlaceStandsTheObjectOnTheGroundNearestItsHeight) {
  engine::Engine::reset();
  engine::Scene& scene = engine::Engine::get().scene();
  // A block is centred on its position, so its top is the centre's y plus half its height: the
  // deck's is 29 + 1 = 30, and it covers z from 30 to 70.
  auto block = [&](const char* name, glm::vec3 centre, glm::vec3 size) {
    engine::GameObject& o = scene.create_object(name);
    o.transform().set_position(centre);
    o.add_component<engine::BoxCollider>().size = size;
  };
  block("Land", {0, -1, 0}, {200, 2, 200});  // top at 0
  block("Deck", {0, 29, 50}, {10, 2, 40});   // top at 30, over the land
  block("Arch", {0, 9, -50}, {10, 2, 4});    // 8 to 10 m over the land
  engine::GameObject& bus = scene.create_object("bus1");
  bus.add_component<engine::BoxCollider>().size = {3, 3, 12};
  struct Case {
    glm::vec3 from;
    const char* line;
    glm::vec3 to;
  };
  // The bus goes to the surface nearest its present height, plus 0.6 unless a last argument gives
  // another height. At (0, -50) the land is at 0 and the arch's top at 10. From 0.6 the land is
  // nearer and the result is 0.6; from 9 the arch is nearer, and with a height of 0 the result is
  // 10. In the last case the bus is already over its target, where its own collider would
  // otherwise count as ground.
  const Case cases[] = {
      {{0, 30.6f, 40}, "place bus1 2 60", {2, 30.6f, 60}},
      {{0, 0.6f, 40}, "place bus1 2 60", {2, 0.6f, 60}},
      {{0, 0.6f, 0}, "place bus1 0 -50 90", {0, 0.6f, -50}},
      {{0, 9.0f, -40}, "place bus1 0 -50 0 0", {0, 10.0f, -50}},
      {{0, 30.6f, 50}, "place bus1 0 50", {0, 30.6f, 50}},  // standing there already
  };
  for (const Case& c : cases) {
    bus.transform().set_position(c.from);
    const busway::ScriptResult result = busway::run_qa_script_text(c.line, "place.qa");
    ASSERT_TRUE(result.passed) << c.line << ": " << result.message;
    const glm::vec3 at = bus.transform().position();
    EXPECT_NEAR(at.x, c.to.x, 1e-3) << c.line;
    EXPECT_NEAR(at.y, c.to.y, 1e-3) << c.line;
    EXPECT_NEAR(at.z, c.to.z, 1e-3) << c.line;
  }
  // The land reaches only to x = 100, so nothing lies under x = 500. The two numbers in the report
  // are x and z.
  const busway::ScriptResult off = busway::run_qa_script_text("place bus1 500 0", "place.qa");
  EXPECT_FALSE(off.passed);
  EXPECT_EQ(off.message, "place.qa:1: place bus1 500 0: no ground under (500, 0)");
  // The engine is shared within the process, so the blocks and the bus must not stay behind in its
  // scene for a later test.
  engine::Engine::reset();
}

TEST(QaScript, SomethingOtherThanAScriptFileFails) {
  const std::filesystem::path dir = testing::TempDir();
  const std::filesystem::path empty = dir / "empty.qa";
  std::ofstream(empty).flush();
  // The three fail for different reasons: a folder can be opened on Linux but not read as a file,
  // an absent file cannot be opened, and an empty one can be read but holds no commands.
  for (const std::filesystem::path& file : {std::filesystem::path("/"), dir / "absent.qa", empty}) {
    const busway::ScriptResult result = busway::run_qa_script(file);
    EXPECT_FALSE(result.passed) << file;
    EXPECT_EQ(result.message.rfind(file.string() + ": ", 0), 0u) << result.message;
  }
}

}  // namespace
