/*
 * Sends analytics events and checks both places they reach: the log line and the JSON record in a
 * file. The event log is shared by the whole process, so each test points it at a new temporary
 * folder and teardown detaches it before deleting that folder.
 */
#include "game/ads/CustomAnalytics.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "adservice/event_log.h"
#include "engine/frame/engine.h"
#include "game/ads/Constant.h"
#include "game/frontend/mode_selection.h"
#include "tests/game/log_watch.h"

namespace fs = std::filesystem;

namespace {

class CustomAnalyticsTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    // The instance is static and not part of the scene, so it is cleared both before and after a
    // test.
    mode_selection::instance.reset();
    std::string pattern = testing::TempDir() + "analytics-XXXXXX";
    // mkdtemp writes the folder's real name over the XXXXXX in place, so dir_ can only be taken
    // from the pattern afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    adservice::event_log().set_path(dir_ / "events.jsonl");
  }
  void TearDown() override {
    adservice::event_log().set_path({});
    mode_selection::instance.reset();
    fs::remove_all(dir_);
  }
  // Reads one JSON object per line, in the order written. A file that was never created gives an
  // empty list, which the test of the nameless event counts on.
  std::vector<std::string> recorded_names() const {
    std::vector<std::string> names;
    std::ifstream in(dir_ / "events.jsonl");
    for (std::string line; std::getline(in, line);)
      names.push_back(nlohmann::json::parse(line)["name"].get<std::string>());
    return names;
  }
  fs::path dir_;
};

TEST_F(CustomAnalyticsTest, SendsTheNameWithBlanksAsUnderscoresAndLogsIt) {
  LogWatch log;
  CustomAnalytics::logDesignEvent("level won 3");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Analytics: level_won_3"});
  EXPECT_EQ(recorded_names(), std::vector<std::string>{"level_won_3"});
}

TEST_F(CustomAnalyticsTest, ALogThatCannotBeWrittenIsReportedNeverThrown) {
  adservice::event_log().set_path(dir_);  // a folder cannot be appended to
  LogWatch log;
  EXPECT_NO_THROW(CustomAnalytics::logDesignEvent("play"));
  auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  // rfind from position 0 is a test for a prefix; whatever follows the path is left open.
  EXPECT_EQ(lines[0].rfind("Analytics: Error in Analytics: cannot open " + dir_.string(), 0), 0u)
      << lines[0];
}

TEST_F(CustomAnalyticsTest, AnEventWithoutANameIsAnErrorLine) {
  LogWatch log;
  CustomAnalytics::logDesignEvent("");
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"Analytics: Error in Analytics: the event has no name"});
  EXPECT_TRUE(recorded_names().empty());
}

TEST_F(CustomAnalyticsTest, AdServiceEventsGoToTheDesignBackEnd) {
  LogWatch log;
  Constant::LogDesignEvent("house_video_shown");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"event Is:: house_video_shown"});
  std::ifstream in(dir_ / "events.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  // The field tells which route the event took, so this shows the call went through the design
  // one.
  EXPECT_EQ(nlohmann::json::parse(line)["via"], "design");
}

TEST_F(CustomAnalyticsTest, AModeButtonSendsModeSelectedThenSetsTheMode) {
  auto& screen = engine::Engine::get().scene().create_object("ModeScreen");
  auto& modes = screen.add_component<mode_selection>();
  LogWatch log;
  modes.mode_index(3);
  // The number follows the name without a blank, so no underscore comes between them.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Analytics: mode_selected3"});
  EXPECT_EQ(modes.mode_number, 3);
  EXPECT_EQ(mode_selection::selected_mode(), 3);
}

}  // namespace
