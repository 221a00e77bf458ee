/*
 * Checks that settings keep their values and kinds across a reopen, and that a bad file or a
 * failed save costs no more than a default and a warning. Each test works in a temporary folder of
 * its own, writes settings.json there by hand or through a Settings, then opens it and reads
 * values back with a default to fall back on. Warnings are read by capturing stderr, which needs
 * logging to stderr turned on first.
 */
#include "engine/store/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "settings-XXXXXX";
    // mkdtemp writes the chosen name over the six X's in place, so it needs the string's own
    // buffer, and the string is the real path only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string warnings_opening(Settings& s) {
    set_log_to_stderr(true);
    testing::internal::CaptureStderr();
    s.open(dir_);
    return testing::internal::GetCapturedStderr();
  }

  fs::path dir_;
};

TEST_F(SettingsTest, ChangesSurviveAReopenWithTheirKinds) {
  {
    Settings s;
    s.open(dir_);
    s.set_bool("fullscreen", true);
    s.set_number("camera_distance", 1.25);
    s.set_text("touch_controls", "never");
  }
  // The first Settings is gone by now, so these values can only come from the file.
  Settings again;
  again.open(dir_);
  EXPECT_TRUE(again.get_bool("fullscreen", false));
  EXPECT_DOUBLE_EQ(again.get_number("camera_distance", 1), 1.25);
  EXPECT_EQ(again.get_text("touch_controls", "auto"), "never");
  // A save goes through this second file, which must not stay behind once the save is complete.
  EXPECT_FALSE(fs::exists(dir_ / "settings.json.new"));
}

TEST_F(SettingsTest, MissingFileGivesTheDefaultsQuietly) {
  Settings s;
  EXPECT_EQ(warnings_opening(s), "");
  EXPECT_TRUE(s.get_bool("vsync", true));
  EXPECT_EQ(s.get_text("touch_controls", "auto"), "auto");
}

TEST_F(SettingsTest, BrokenFilesGiveTheDefaultsAndAWarningNamingTheFile) {
  // In turn: cut off in the middle of a value, valid JSON that is not an object, the same again,
  // and an empty file.
  for (const char* text : {"{ \"fullscreen\": tru", "[1, 2]", "\"text\"", ""}) {
    std::ofstream(dir_ / "settings.json", std::ios::trunc) << text;
    Settings s;
    const std::string warned = warnings_opening(s);
    EXPECT_NE(warned.find((dir_ / "settings.json").string()), std::string::npos) << text;
    EXPECT_FALSE(s.get_bool("fullscreen", false)) << text;
  }
}

TEST_F(SettingsTest, AFolderOrPipeInItsPlaceGivesTheDefaultsWithoutWaiting) {
  const fs::path file = dir_ / "settings.json";
  // Opening a pipe to read waits until someone opens it to write, and here nobody does. A plain
  // open would hang the test, so the kind has to be checked first.
  for (const bool pipe : {false, true}) {
    if (pipe) {
      ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    } else {
      ASSERT_TRUE(fs::create_directory(file));
    }
    Settings s;
    const std::string warned = warnings_opening(s);
    EXPECT_NE(warned.find(file.string() + ": not a file"), std::string::npos) << warned;
    EXPECT_TRUE(s.get_bool("vsync", true));
    // Frees the name, as mkfifo fails if the folder from the first pass is still there.
    fs::remove(file);
  }
}

TEST_F(SettingsTest, AValueOfTheWrongKindFallsBackToItsDefault) {
  std::ofstream(dir_ / "settings.json") << R"({"fullscreen": "yes", "vsync": false,
      "camera_distance": [1], "show_fps": true})";
  Settings s;
  const std::string warned = warnings_opening(s);
  // An array fits none of the three kinds, so opening already warns about it. The text under
  // "fullscreen" is a valid kind and turns out wrong only when asked for as a switch.
  EXPECT_NE(warned.find("camera_distance"), std::string::npos);
  EXPECT_FALSE(s.get_bool("fullscreen", false));  // text where a switch belongs
  EXPECT_FALSE(s.get_bool("vsync", true));
  EXPECT_TRUE(s.get_bool("show_fps", false));
  EXPECT_DOUBLE_EQ(s.get_number("camera_distance", 1.0), 1.0);
}

TEST_F(SettingsTest, AFailedSaveKeepsTheValueForThisRunAndWarns) {
  fs::create_directory(dir_ / "settings.json.new");  // in the way of the new file, even for root
  Settings s;
  s.open(dir_);
  set_log_to_stderr(true);
  testing::internal::CaptureStderr();
  s.set_bool("fullscreen", true);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot save"), std::string::npos);
  EXPECT_TRUE(s.get_bool("fullscreen", false));
  // The failure comes before the real file is touched, so none appears.
  EXPECT_FALSE(fs::exists(dir_ / "settings.json"));
}

}  // namespace
}  // namespace engine
