/*
 * Checks that a store of named integers keeps its values in an SQLite file across reopening,
 * crashes and damage, and carries on in memory when it cannot save. Each test has its own
 * temporary folder holding progress.db; most open a Store, write, close it, then open a second one
 * to see what reached the disk. Files are damaged or replaced between those steps, and warnings
 * are captured from stderr. Conditions that would harm the test process itself, such as a crash, a
 * full disk or fewer rights, are set up in a forked child that reports through its exit code.
 */
#include "engine/store/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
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
  // Gives 7, 138, 18 and so on, while an SQLite file starts with the letter S, which is 83. The
  // remainder keeps every value below 251.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
  return bytes;
}

// Runs f and returns what it wrote to stderr, where engine::warn goes.
template <typename F>
std::string stderr_of(F&& f) {
  // Turned on before the capture starts, so a warning from f's first step is already caught.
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
    // Held by pointer so that a test can close the database with reset() and open the same file
    // again within one scope.
    auto store = std::make_unique<Store>();
    bool opened = false;
    std::string warnings = stderr_of([&] { opened = store->open(dir_); });
    // For folders that are expected to open. Tests of a refused open call Store::open themselves.
    EXPECT_TRUE(opened);
    return {std::move(store), warnings};
  }

  fs::path dir_;
  fs::path db_;
};

TEST_F(StoreTest, KeysNeverWrittenReadZero) {
  // Never opened, so it has no file, yet set and get work from memory alone.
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
  // The extremes of int, then keys that would break or change an SQL statement if pasted into its
  // text, then an empty key, a key with a zero byte and one in UTF-8. The length 10 (3 + 1 + 6)
  // keeps the part after the zero byte, which a plain literal would lose.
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
  // "nul" was never written. A key cut at its zero byte would have been stored under this name and
  // read 9.
  EXPECT_EQ(reopened->get_int("nul"), 0);
}

TEST_F(StoreTest, WriteSurvivesTheProcessEndingRightAfterIt) {
  for (const bool crash : {false, true}) {
    SCOPED_TRACE(crash ? "abort()" : "_exit(0)");
    // The second pass reopens the file the first one left, so it needs another number: with 111
    // twice, a lost write would go unnoticed.
    const int coins = crash ? 222 : 111;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The abort is intended, so it should leave no core file behind.
      const rlimit no_core_file{0, 0};
      setrlimit(RLIMIT_CORE, &no_core_file);
      Store store;
      // A separate exit code, so that a failed open is not taken for a clean end.
      if (!store.open(dir_)) _exit(3);
      store.set_int("coins", coins);
      if (crash) std::abort();
      // _exit runs no destructors, so the Store does not get to close its database, just as when a
      // process is killed.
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

    // Opening has to bring the write back out of the journal, without treating the leftover
    // journal as damage.
    auto [reopened, warnings] = open_store();
    EXPECT_EQ(warnings, "");
    EXPECT_EQ(reopened->get_int("coins"), coins);
  }
}

TEST_F(StoreTest, GarbageFileIsMovedAsideAndTheGameStartsFresh) {
  const std::string bytes = garbage(4096);
  const std::string journal = garbage(600);
  write_bytes(db_, bytes);
  // A journal under the old name would end up beside the new database, so it has to move along
  // with the file it belongs to.
  write_bytes(dir_ / "progress.db-wal", journal);

  auto [store, warnings] = open_store();
  const fs::path aside = dir_ / "progress.db.corrupt-1";
  EXPECT_NE(warnings.find("warning:"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find(db_.string()), std::string::npos) << warnings;
  EXPECT_NE(warnings.find(aside.string()), std::string::npos) << warnings;
  EXPECT_EQ(read_bytes(aside), bytes);
  // The suffix stays last, so the moved pair still has the names by which SQLite matches a journal
  // to its database.
  EXPECT_EQ(read_bytes(dir_ / "progress.db.corrupt-1-wal"), journal);

  EXPECT_TRUE(store->has_database());
  EXPECT_EQ(store->get_int("coins"), 0);
  store->set_int("coins", 30);
  // Closes the first store, so the value below is read from the file and not from its memory.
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
  // The number goes up until a free name is found: 1 is taken, so the new file becomes 2.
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
    // Values start at 1, so a 0 read back later can only mean that the row was lost.
    for (int i = 0; i < kKeys; ++i) store->set_int(key(i), i + 1);
  }
  // Read after the store has closed: closing the last connection folds the journal into the file,
  // so these bytes are the whole database.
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
      // A row is either lost or right. A different number would mean that damaged bytes were taken
      // for data.
      EXPECT_TRUE(value == 0 || value == i + 1) << i << ": " << value;
    }
    EXPECT_NE(warnings.find(std::to_string(recovered) + " recovered"), std::string::npos)
        << warnings;
  }
  // Both bounds matter: none recovered would mean the salvage did nothing, and all recovered would
  // mean the cut hit no data.
  EXPECT_GT(recovered, 0);
  EXPECT_LT(recovered, kKeys);

  // The recovered rows were written to the new database.
  auto [reopened, warnings] = open_store();
  EXPECT_EQ(warnings, "");
  int still_there = 0;
  // Counts the exact values again, as each comparison adds 0 or 1.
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
  // The failed open has already warned, so later writes stay quiet instead of repeating it on
  // every change.
  EXPECT_EQ(write_warnings, "");
  EXPECT_EQ(store.get_int("coins"), 12);
}

TEST_F(StoreTest, FailedWriteIsWarnedAndKeptInMemory) {
  auto [store, warnings] = open_store();
  // Another program makes every insert fail from now on.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db_.c_str(), &other), SQLITE_OK);
  // A trigger is part of the database file, so it also applies to the store's own connection,
  // which is already open.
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
  // The refused row never reached the file, so the 5 lived only as long as that store.
  EXPECT_EQ(reopened->get_int("coins"), 0);
}

// Runs `body` in a child process set up by `limit` (a smaller world: a full
// disk, fewer rights) and returns the child's exit code; 99 when it died.
template <typename Limit, typename Body>
int in_child(Limit&& limit, Body&& body) {
  const pid_t child = fork();
  if (child == 0) {
    set_log_to_stderr(false);
    limit();
    // _exit keeps the child from returning into the test runner, where it would run the remaining
    // tests and remove the folder the parent still uses.
    _exit(body());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return 98;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// Nothing more can be written to any file: each write fails as on a full disk.
void fill_the_disk() {
  // Writing past the size limit raises this signal, which ends a process by default. With it
  // ignored, the write returns an error, and that is the case under test.
  std::signal(SIGXFSZ, SIG_IGN);
  // The limit holds for regular files but not for pipes, so warnings_of can still collect text. A
  // lowered hard limit cannot be raised again without privileges, so this belongs in a child only.
  const rlimit no_bytes{0, 0};
  setrlimit(RLIMIT_FSIZE, &no_bytes);
}

// The warnings the body writes, through a pipe: a temporary file may not be writable.
template <typename Body>
std::string warnings_of(Body&& body) {
  int ends[2];
  if (pipe(ends) != 0) return "no pipe";
  // Keeps the real stderr, so it can be put back when the body is done.
  const int saved = dup(2);
  dup2(ends[1], 2);
  set_log_to_stderr(true);
  // Nobody reads the pipe until the body returns, so its output has to fit in the pipe's buffer or
  // the body would wait forever. A few warnings are far below that.
  body();
  set_log_to_stderr(false);
  dup2(saved, 2);
  // The last open write end, since descriptor 2 has just been put back. While one stays open, the
  // read loop would never see the end of the text.
  close(ends[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(ends[0]);
  return text;
}

size_t count_of(const std::string& text, const std::string& part) {
  size_t count = 0;
  // Moves on by one character, so overlapping finds count too: "aa" is found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The store must refuse to save, keep the file's coins, take a new value in
// memory and say so in one warning that names the folder.
int opens_memory_only_with_coins(const fs::path& dir, int coins) {
  Store store;
  bool opened = true;
  // No expected amount is negative, so -1 cannot pass for a value that was read.
  int read = -1;
  const std::string warnings = warnings_of([&] {
    opened = store.open(dir);
    read = store.get_int("coins");
    store.set_int("coins", coins + 50);
  });
  // The return value says which promise was broken: 1 for opening or reading, 2 for the warning, 3
  // for the value kept in memory, 4 for the second open, and 0 when all held.
  if (opened || store.has_database() || read != coins) return 1;
  if (count_of(warnings, "warning:") != 1 || warnings.find(dir.string()) == std::string::npos) {
    return 2;
  }
  if (store.get_int("coins") != coins + 50) return 3;
  // Opening again goes back to what the file holds. With 1234 coins, memory had 1284, and reading
  // 1234 now shows that the change was never saved.
  store.open(dir);
  return store.get_int("coins") == coins ? 0 : 4;
}

TEST_F(StoreTest, FullDiskKeepsTheFileAndANormalRunAfterwardsHasEveryCoin) {
  {
    auto [store, warnings] = open_store();
    store->set_int("coins", 1234);
    store->set_int("levels_unlocked", 6);
  }
  const std::string bytes = read_bytes(db_);

  EXPECT_EQ(in_child(fill_the_disk, [&] { return opens_memory_only_with_coins(dir_, 1234); }), 0);
  EXPECT_EQ(read_bytes(db_), bytes);
  // A file that cannot be written is not a damaged one, so it must not be moved aside.
  EXPECT_FALSE(fs::exists(dir_ / "progress.db.corrupt-1"));

  auto [reopened, warnings] = open_store();
  EXPECT_EQ(warnings, "");
  EXPECT_EQ(reopened->get_int("coins"), 1234);
  EXPECT_EQ(reopened->get_int("levels_unlocked"), 6);
}

TEST_F(StoreTest, FullDiskOnTheFirstRunStartsInMemoryAndTheNextRunSaves) {
  // There is no file yet, so the expected amount is 0, and whatever the failed start leaves behind
  // must not trouble the next run.
  EXPECT_EQ(in_child(fill_the_disk, [&] { return opens_memory_only_with_coins(dir_, 0); }), 0);
  auto [store, warnings] = open_store();
  EXPECT_EQ(warnings, "");
  store->set_int("coins", 9);
  store.reset();
  auto [reopened, reopen_warnings] = open_store();
  EXPECT_EQ(reopened->get_int("coins"), 9);
}

TEST_F(StoreTest, JournalLeftByACrashIsRolledBackNotTakenForDamage) {
  // A transaction that spilled its changes into the file before the game died
  // leaves a hot journal beside it; the copies below are held by no one.
  const fs::path crashed = dir_ / "crashed";
  fs::create_directory(crashed);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((crashed / "progress.db").c_str(), &db), SQLITE_OK);
  // With only two pages of cache, 400 rows with long keys do not fit in memory, so SQLite writes
  // changed pages to the file before any commit. The file then holds unfinished changes and the
  // journal holds the old pages.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE ints (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT "
                         "NULL) STRICT, WITHOUT ROWID;"
                         "INSERT INTO ints VALUES ('coins', 7);"
                         "PRAGMA cache_size = 2; BEGIN; UPDATE ints SET value = 999;"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                         "WHERE i < 400) INSERT INTO ints SELECT printf('never-%0150d', i), i "
                         "FROM n;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Copied while the transaction is still open: closing the connection rolls it back and removes
  // the journal.
  for (const char* name : {"progress.db", "progress.db-journal"}) {
    fs::copy_file(crashed / name, dir_ / name);
  }
  sqlite3_close(db);
  ASSERT_GT(fs::file_size(dir_ / "progress.db-journal"), 0u);

  auto [store, warnings] = open_store();
  EXPECT_EQ(warnings, "");
  // 7 is the last committed value; 999 would mean that the unfinished update was taken as real.
  EXPECT_EQ(store->get_int("coins"), 7);
  // The name of the first inserted row: %0150d pads 1 to 150 digits, which is 149 zeros and the 1.
  EXPECT_EQ(store->get_int("never-" + std::string(149, '0') + "1"), 0);
  EXPECT_FALSE(fs::exists(dir_ / "progress.db.corrupt-1"));
}

TEST_F(StoreTest, ReadOnlyDirectoryStillShowsTheProgress) {
  {
    auto [store, warnings] = open_store();
    store->set_int("coins", 808);
  }
  const std::string bytes = read_bytes(db_);
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  // Root may write anywhere, so the child gives up root's rights first.
  auto drop_rights = [] {
    // Any unprivileged id will do. Exit code 97 keeps a failed change of user apart from the codes
    // of the body.
    if (geteuid() == 0 && setuid(65534) != 0) _exit(97);
  };
  EXPECT_EQ(in_child(drop_rights, [&] { return opens_memory_only_with_coins(dir_, 808); }), 0);
  // Write permission has to come back before TearDown, which could not remove the folder's
  // contents without it.
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(read_bytes(db_), bytes);
}

// Opening a pipe with no other end can wait forever, so the store has to look at the kind of file
// before it opens it.
TEST_F(StoreTest, SomethingOtherThanAFileInItsPlaceIsLeftAloneAndNeverWaitedOn) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    fs::file_type type;
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, fs::file_type::directory},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       fs::file_type::fifo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(db_);
    Store store;
    bool opened = true;
    const std::string warnings = stderr_of([&] { opened = store.open(dir_); });
    EXPECT_FALSE(opened);
    EXPECT_NE(warnings.find(db_.string()), std::string::npos) << warnings;
    // symlink_status asks about the entry itself without opening it, so the check does not wait on
    // the pipe either.
    EXPECT_EQ(fs::symlink_status(db_).type(), c.type);
    EXPECT_FALSE(fs::exists(dir_ / "progress.db.corrupt-1"));
    store.set_int("coins", 2);
    EXPECT_EQ(store.get_int("coins"), 2);
    // Frees the name for the next case.
    fs::remove(db_);
  }
}

// Sets an environment variable for one scope and puts the old state back at its end. No value
// stands for unset, which differs from set but empty.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string, because the pointer from getenv may no longer be good once the
    // variable is changed.
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~ScopedEnv() { set(old_); }

 private:
  void set(const std::optional<std::string>& value) {
    value ? setenv(name_, value->c_str(), 1) : unsetenv(name_);
  }
  // Only the pointer is kept and the destructor uses it again, so the name has to outlive the
  // object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(StoreDefaultDirTest, FollowsXdgDataHomeElseHome) {
  struct Case {
    std::optional<std::string> xdg_data_home;
    fs::path expected;
  };
  // Only an absolute path is followed. An empty or relative value counts as unset and falls back
  // to the folder under HOME.
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/busway"},
      {std::nullopt, "/home/player/.local/share/busway"},
      {"", "/home/player/.local/share/busway"},
      {"relative/xdg", "/home/player/.local/share/busway"},
  };
  const ScopedEnv home("HOME", "/home/player");
  for (const Case& c : cases) {
    // Made anew in each pass, so the earlier value is restored before the next case sets its own.
    const ScopedEnv xdg("XDG_DATA_HOME", c.xdg_data_home);
    EXPECT_EQ(Store::default_dir(), c.expected) << c.xdg_data_home.value_or("(unset)");
  }
}

}  // namespace
}  // namespace engine
