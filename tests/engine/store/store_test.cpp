#include "engine/store/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Bytes no SQLite header starts with, the same on every run.
std::string garbage(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
  return bytes;
}

// Runs f and returns what it wrote to stderr, where engine::warn goes.
template <typename F>
std::string stderr_of(F&& f) {
  set_log_to_stderr(true);
  testing::internal::CaptureStderr();
  std::forward<F>(f)();
  return testing::internal::GetCapturedStderr();
}

class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    db_ = dir_ / "progress.db";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Opens a fresh Store on dir_, returning it with the warnings it printed.
  std::pair<std::unique_ptr<Store>, std::string> open_store() {
    auto store = std::make_unique<Store>();
    bool opened = false;
    std::string warnings = stderr_of([&] { opened = store->open(dir_); });
    EXPECT_TRUE(opened);
    return {std::move(store), warnings};
  }

  fs::path dir_;
  fs::path db_;
};

TEST_F(StoreTest, KeysNeverWrittenReadZero) {
  Store memory_only;
  EXPECT_FALSE(memory_only.has_database());
  EXPECT_EQ(memory_only.get_int("coins"), 0);
  memory_only.set_int("coins", 9);
  EXPECT_EQ(memory_only.get_int("coins"), 9);

  auto [store, warnings] = open_store();
  EXPECT_EQ(warnings, "");
  EXPECT_TRUE(store->has_database());
  EXPECT_EQ(store->database_path(), db_);
  EXPECT_TRUE(fs::is_regular_file(db_));
  EXPECT_EQ(store->get_int("coins"), 0);
  EXPECT_EQ(store->get_int(""), 0);
}

TEST_F(StoreTest, ValuesSurviveReopeningInANewStore) {
  const std::vector<std::pair<std::string, int>> values = {
      {"coins", 1250},
      {"levels_unlocked", 7},
      {"Vehicle2", 1},
      {"debt", -40},
      {"max", INT_MAX},
      {"min", INT_MIN},
      {"it's", 2},
      {"\"double\" quoted", 3},
      {"x'); DROP TABLE ints; --", 4},
      {"1 OR 1=1", 5},
      {"%_*?\\", 6},
      {"", 8},
      {std::string("nul\0inside", 10), 9},
      {"Fahrzeug \xC3\xBC\xE2\x82\xAC", 10},
  };
  {
    auto [store, warnings] = open_store();
    store->set_int("coins", 1);  // overwritten below: only the last value counts
    for (const auto& [key, value] : values) store->set_int(key, value);
    EXPECT_EQ(warnings, "");
  }
  auto [reopened, warnings] = open_store();
  EXPECT_EQ(warnings, "");
  for (const auto& [key, value] : values) EXPECT_EQ(reopened->get_int(key), value) << key;
  EXPECT_EQ(reopened->get_int("nul"), 0);
}

TEST_F(StoreTest, WriteSurvivesTheProcessEndingRightAfterIt) {
  for (const bool crash : {false, true}) {
    SCOPED_TRACE(crash ? "abort()" : "_exit(0)");
    const int coins = crash ? 222 : 111;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit no_core_file{0, 0};
      setrlimit(RLIMIT_CORE, &no_core_file);
      Store store;
      if (!store.open(dir_)) _exit(3);
      store.set_int("coins", coins);
      if (crash) std::abort();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (crash) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The child never closed the database: the write is only in its journal.
    EXPECT_TRUE(fs::exists(dir_ / "progress.db-wal"));

    auto [reopened, warnings] = open_store();
    EXPECT_EQ(warnings, "");
    EXPECT_EQ(reopened->get_int("coins"), coins);
  }
}

TEST_F(StoreTest, GarbageFileIsMovedAsideAndTheGameStartsFresh) {
  const std::string bytes = garbage(4096);
  const std::string journal = garbage(600);
  write_bytes(db_, bytes);
  write_bytes(dir_ / "progress.db-wal", journal);

  auto [store, warnings] = open_store();
  const fs::path aside = dir_ / "progress.db.corrupt-1";
  EXPECT_NE(warnings.find("warning:"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find(db_.string()), std::string::npos) << warnings;
  EXPECT_NE(warnings.find(aside.string()), std::string::npos) << warnings;
  EXPECT_EQ(read_bytes(aside), bytes);
  EXPECT_EQ(read_bytes(dir_ / "progress.db.corrupt-1-wal"), journal);

  EXPECT_TRUE(store->has_database());
  EXPECT_EQ(store->get_int("coins"), 0);
  store->set_int("coins", 30);
  store.reset();
  auto [reopened, reopen_warnings] = open_store();
  EXPECT_EQ(reopen_warnings, "");
  EXPECT_EQ(reopened->get_int("coins"), 30);
}

TEST_F(StoreTest, ExistingAsideNamesAreNeverOverwritten) {
  write_bytes(dir_ / "progress.db.corrupt-1", "earlier damaged file");
  write_bytes(db_, garbage(100));

  auto [store, warnings] = open_store();
  EXPECT_EQ(read_bytes(dir_ / "progress.db.corrupt-1"), "earlier damaged file");
  EXPECT_EQ(read_bytes(dir_ / "progress.db.corrupt-2"), garbage(100));
  EXPECT_NE(warnings.find((dir_ / "progress.db.corrupt-2").string()), std::string::npos)
      << warnings;
  EXPECT_TRUE(store->has_database());
}

TEST_F(StoreTest, TruncatedDatabaseKeepsTheRowsThatCanStillBeRead) {
  // Long keys spread the rows over many pages, so cutting the file loses some.
  auto key = [](int i) { return std::string(150, 'k') + std::to_string(1000 + i); };
  constexpr int kKeys = 200;
  {
    auto [store, warnings] = open_store();
    for (int i = 0; i < kKeys; ++i) store->set_int(key(i), i + 1);
  }
  const std::string whole = read_bytes(db_);
  ASSERT_GT(whole.size(), 8u * 4096);
  const std::string truncated = whole.substr(0, whole.size() / 2);
  write_bytes(db_, truncated);

  int recovered = 0;
  {
    auto [store, warnings] = open_store();
    EXPECT_NE(warnings.find((dir_ / "progress.db.corrupt-1").string()), std::string::npos)
        << warnings;
    EXPECT_EQ(read_bytes(dir_ / "progress.db.corrupt-1"), truncated);
    for (int i = 0; i < kKeys; ++i) {
      const int value = store->get_int(key(i));
      if (value != 0) ++recovered;
      EXPECT_TRUE(value == 0 || value == i + 1) << i << ": " << value;
    }
    EXPECT_NE(warnings.find(std::to_string(recovered) + " recovered"), std::string::npos)
        << warnings;
  }
  EXPECT_GT(recovered, 0);
  EXPECT_LT(recovered, kKeys);

  // The recovered rows were written to the new database.
  auto [reopened, warnings] = open_store();
  EXPECT_EQ(warnings, "");
  int still_there = 0;
  for (int i = 0; i < kKeys; ++i) still_there += reopened->get_int(key(i)) == i + 1;
  EXPECT_EQ(still_there, recovered);
}

TEST_F(StoreTest, DirectoryThatCannotBeWrittenKeepsProgressInMemory) {
  // A regular file where a directory should be refuses even root.
  write_bytes(dir_ / "not-a-dir", "x");
  const fs::path dir = dir_ / "not-a-dir" / "busway";

  Store store;
  bool opened = true;
  const std::string warnings = stderr_of([&] { opened = store.open(dir); });
  EXPECT_FALSE(opened);
  EXPECT_NE(warnings.find(dir.string()), std::string::npos) << warnings;
  EXPECT_FALSE(store.has_database());
  EXPECT_EQ(store.database_path(), fs::path());

  const std::string write_warnings = stderr_of([&] { store.set_int("coins", 12); });
  EXPECT_EQ(write_warnings, "");
  EXPECT_EQ(store.get_int("coins"), 12);
}

TEST_F(StoreTest, FailedWriteIsWarnedAndKeptInMemory) {
  auto [store, warnings] = open_store();
  // Another program makes every insert fail from now on.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "CREATE TRIGGER refuse BEFORE INSERT ON ints "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);

  const std::string write_warnings = stderr_of([&] { store->set_int("coins", 5); });
  EXPECT_NE(write_warnings.find("\"coins\""), std::string::npos) << write_warnings;
  EXPECT_NE(write_warnings.find(db_.string()), std::string::npos) << write_warnings;
  EXPECT_EQ(store->get_int("coins"), 5);

  store.reset();
  auto [reopened, reopen_warnings] = open_store();
  EXPECT_EQ(reopen_warnings, "");
  EXPECT_EQ(reopened->get_int("coins"), 0);
}

class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~ScopedEnv() { set(old_); }

 private:
  void set(const std::optional<std::string>& value) {
    value ? setenv(name_, value->c_str(), 1) : unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> old_;
};

TEST(StoreDefaultDirTest, FollowsXdgDataHomeElseHome) {
  struct Case {
    std::optional<std::string> xdg_data_home;
    fs::path expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/busway"},
      {std::nullopt, "/home/player/.local/share/busway"},
      {"", "/home/player/.local/share/busway"},
      {"relative/xdg", "/home/player/.local/share/busway"},
  };
  const ScopedEnv home("HOME", "/home/player");
  for (const Case& c : cases) {
    const ScopedEnv xdg("XDG_DATA_HOME", c.xdg_data_home);
    EXPECT_EQ(Store::default_dir(), c.expected) << c.xdg_data_home.value_or("(unset)");
  }
}

}  // namespace
}  // namespace engine
