/*
 * Exercises the event log against real files: what append() writes, where the log lives by
 * default, how a failed write surfaces, and what the report prints and returns. Each test gets a
 * fresh temporary folder and a reset engine. Most build their own EventLog, but send_event() goes
 * through the shared event_log(), whose path TearDown clears so that no test leaves it pointing
 * into a deleted folder.
 */
#include "adservice/event_log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/frame/engine.h"
#include "engine/store/store.h"

namespace fs = std::filesystem;

namespace adservice {
namespace {

std::vector<nlohmann::json> read_events(const fs::path& file) {
  std::ifstream in(file);
  std::vector<nlohmann::json> events;
  // parse() throws on a malformed line, so a broken log fails the test instead of being skipped.
  for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
  return events;
}

class EventLogTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    std::string pattern = testing::TempDir() + "events-XXXXXX";
    // mkdtemp replaces the X characters inside the buffer, so pattern holds the real folder name
    // only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "events.jsonl";
  }
  void TearDown() override {
    event_log().set_path({});
    fs::remove_all(dir_);
  }
  fs::path dir_;
  fs::path file_;
};

TEST_F(EventLogTest, AppendsOneJsonLinePerEventWithTimeNameAndBackEnd) {
  EventLog log;
  log.set_path(file_);
  // 90 frames at 60 per second put the engine clock at 1.5 s, the time expected in the first
  // event.
  engine::Engine::get().frames(90);  // 1.5 s
  log.append("analytics", "play");
  log.append("design", "house_interstitial_shown");

  auto events = read_events(file_);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["name"], "play");
  EXPECT_EQ(events[0]["via"], "analytics");
  EXPECT_NEAR(events[0]["t"].get<double>(), 1.5, 1e-3);
  EXPECT_EQ(events[1]["name"], "house_interstitial_shown");
  EXPECT_EQ(events[1]["via"], "design");
  EXPECT_EQ(events[0].size(), 3u) << "nothing but the time, the name and the back end";
}

TEST_F(EventLogTest, LivesBesideTheProgressDatabaseUnlessPathIsSet) {
  ASSERT_TRUE(engine::store().open(dir_));
  EventLog log;
  EXPECT_EQ(log.path(), file_);
  // This goes to the shared log, which has no path of its own and so follows the open store into
  // file_. The local log only serves to query the path.
  send_event("bus_select");
  engine::store().close();
  EXPECT_EQ(log.path(), fs::path()) << "an in-memory store keeps no events";

  // Setting a path on the local log overrides the default even with the store closed; the earlier
  // event stays alone in file_.
  log.set_path(dir_ / "other.jsonl");
  EXPECT_EQ(log.path(), dir_ / "other.jsonl");
  ASSERT_EQ(read_events(file_).size(), 1u);
  EXPECT_EQ(read_events(file_)[0]["name"], "bus_select");
}

TEST_F(EventLogTest, WithoutADataDirectoryNothingIsWrittenAndNothingFails) {
  EventLog log;
  // With no store open and no path set the path is empty, and append() must then do nothing.
  ASSERT_EQ(log.path(), fs::path());
  EXPECT_NO_THROW(log.append("analytics", "play"));
}

TEST_F(EventLogTest, AnUnwritableFileThrowsNamingIt) {
  EventLog log;
  // The parent folder does not exist, so the file cannot be opened for writing.
  log.set_path(dir_ / "missing-folder" / "events.jsonl");
  try {
    log.append("analytics", "play");
    // Reached only if append() did not throw; FAIL() records the failure and returns from the
    // test.
    FAIL() << "expected the write to fail";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("missing-folder"), std::string::npos) << e.what();
  }
}

TEST_F(EventLogTest, ReportCountsEventsByNameMostFrequentFirst) {
  EventLog log;
  log.set_path(file_);
  for (const char* name : {"play", "VHFPS", "play", "mode_selected3", "play", "VHFPS"})
    log.append("analytics", name);
  // Two kinds of bad line: one is not JSON, the other is valid JSON without a name. Both count as
  // skipped and stay out of the total, 3 + 2 + 1 = 6.
  std::ofstream(file_, std::ios::app) << "not json\n{\"t\": 1}\n";

  std::ostringstream out;
  EXPECT_EQ(print_event_report(out, file_), 0);
  EXPECT_EQ(out.str(), file_.string() +
                           ": 6 events\n"
                           "  3  play\n"
                           "  2  VHFPS\n"
                           "  1  mode_selected3\n"
                           "  (2 unreadable lines skipped)\n");
}

TEST_F(EventLogTest, ReportBeforeAnyEventSaysSoAndSucceeds) {
  std::ostringstream out;
  // A log that does not exist yet counts as success, unlike one that exists but cannot be read,
  // which returns 1 below.
  EXPECT_EQ(print_event_report(out, dir_ / "none.jsonl"), 0);
  EXPECT_EQ(out.str(), (dir_ / "none.jsonl").string() + ": no events yet\n");
}

TEST_F(EventLogTest, ReportOnAnUnreadableLogFails) {
  // A folder under the log's name exists but cannot be read as a file.
  std::filesystem::create_directory(dir_ / "events.jsonl");
  std::ostringstream out;
  EXPECT_EQ(print_event_report(out, dir_ / "events.jsonl"), 1);
  EXPECT_NE(out.str().find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace adservice
