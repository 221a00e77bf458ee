/*
 * Checks which file names count as the game's own and what is deleted when a player starts afresh.
 * The second test fills a folder with such files beside things that must survive, then compares
 * the returned count and what is left.
 */
#include "app/data_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(DataDir, TheGamesOwnFilesAreKnownByName) {
  for (const char* name :
       {"progress.db", "progress.db-wal", "progress.db-shm", "progress.db-journal",
        "progress.db.corrupt-1", "progress.db.corrupt-12-wal", "settings.json", "settings.json.new",
        "events.jsonl"}) {
    EXPECT_TRUE(busway::is_game_data_file(name)) << name;
  }
  for (const char* name :
       {"progress.dbx", "progress.db.corrupt-", "progress.db.corrupt-x", "progress.db.bak",
        "my progress.db", "settings.json~", "notes.txt", "events.jsonl.old", ""}) {
    EXPECT_FALSE(busway::is_game_data_file(name)) << name;
  }
}

TEST(DataDir, StartingAfreshLeavesEverythingElseInTheFolder) {
  // mkdtemp writes the folder's real name over the six X's in this string, so the path is taken
  // from it only after the call.
  std::string pattern = testing::TempDir() + "data-dir-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const fs::path outside = dir / "outside.txt";
  std::ofstream(outside) << "kept";
  const fs::path data = dir / "busway";
  fs::create_directories(data / "photos");
  for (const char* name : {"progress.db", "progress.db-wal", "progress.db.corrupt-1",
                           "settings.json", "events.jsonl", "notes.txt", "photos/progress.db"})
    std::ofstream(data / name) << "x";
  fs::create_directory(data / "progress.db-journal");  // a folder of the player's, oddly named
  fs::create_symlink(outside, data / "settings.json.new");

  // Five plain files and the link are counted. The folder named progress.db-journal is not, nor is
  // the progress.db inside photos.
  EXPECT_EQ(busway::remove_game_data(data), 5 + 1);
  // symlink_status looks at the link itself; following it would make a leftover link with a
  // missing target look deleted.
  for (const char* gone : {"progress.db", "progress.db-wal", "progress.db.corrupt-1",
                           "settings.json", "events.jsonl", "settings.json.new"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(data / gone))) << gone;
  for (const char* kept : {"notes.txt", "photos/progress.db", "progress.db-journal"})
    EXPECT_TRUE(fs::exists(data / kept)) << kept;
  EXPECT_TRUE(fs::exists(outside)) << "a link goes, not what it points to";
  EXPECT_EQ(busway::remove_game_data(dir / "absent"), 0);
  fs::remove_all(dir);
}

}  // namespace
