#include "engine/store/store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace engine {

void store_detail::SqliteDeleter::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}
void store_detail::SqliteDeleter::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

namespace {

using Db = std::unique_ptr<sqlite3, store_detail::SqliteDeleter>;
using Statement = std::unique_ptr<sqlite3_stmt, store_detail::SqliteDeleter>;

constexpr const char* kFileName = "progress.db";
// Another copy of the game may hold the database for a moment.
constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS ints (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
    "STRICT, WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO ints (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
// Walking a damaged table from both ends loses only the rows behind the damage.
constexpr const char* kScans[] = {"SELECT key, value FROM ints ORDER BY key",
                                  "SELECT key, value FROM ints ORDER BY key DESC"};

// Whatever could be read from an existing database, and why it cannot be used
// as it is (empty when it is sound). Only a file SQLite itself finds corrupt is
// damaged; any other failure (a full disk, no permission) leaves it as it is.
struct Probe {
  Store::Values values;
  std::string problem;
  bool damaged = false;
};

bool is_damage(int rc) {
  return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

Db open_connection(const fs::path& path, int flags, std::string& problem) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) {
    problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return nullptr;
  }
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  return db;
}

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Statement prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  return Statement(statement);
}

int clamp_to_int(sqlite3_int64 value) {
  return static_cast<int>(std::clamp<sqlite3_int64>(value, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
}

// An empty problem means the file passed SQLite's own consistency check; a
// report of damage sets damaged.
std::string quick_check(sqlite3* db, bool& damaged) {
  Statement check = prepare(db, "PRAGMA quick_check");
  if (!check) {
    damaged = is_damage(sqlite3_extended_errcode(db));
    return sqlite3_errmsg(db);
  }
  std::string problem;
  int rc;
  while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
    const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (line && std::strcmp(line, "ok") != 0 && problem.empty()) problem = line;
  }
  if (rc != SQLITE_DONE) {
    damaged = is_damage(sqlite3_extended_errcode(db));
    return sqlite3_errmsg(db);
  }
  damaged = !problem.empty();
  return problem;
}

bool has_table(sqlite3* db, std::string& problem) {
  Statement find =
      prepare(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'ints'");
  const int rc = find ? sqlite3_step(find.get()) : SQLITE_ERROR;
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) problem = sqlite3_errmsg(db);
  return rc == SQLITE_ROW;
}

void read_rows(sqlite3* db, const char* sql, Store::Values& values, std::string& problem,
               bool* damaged = nullptr) {
  Statement scan = prepare(db, sql);
  int rc = scan ? SQLITE_ROW : SQLITE_ERROR;
  while (scan && (rc = sqlite3_step(scan.get())) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(scan.get(), 0));
    const int size = sqlite3_column_bytes(scan.get(), 0);
    values.try_emplace(std::string(text ? text : "", text ? size : 0),
                       clamp_to_int(sqlite3_column_int64(scan.get(), 1)));
  }
  if (rc != SQLITE_DONE && problem.empty()) {
    problem = sqlite3_errmsg(db);
    if (damaged) *damaged = is_damage(sqlite3_extended_errcode(db));
  }
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The page size a database file's header declares, or 0 when the header is not SQLite's.
size_t page_size(const std::string& bytes) {
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  if (bytes.size() < 100 || bytes.compare(0, kMagic.size(), kMagic) != 0) return 0;
  const size_t size =
      static_cast<unsigned char>(bytes[16]) << 8 | static_cast<unsigned char>(bytes[17]);
  if (size == 1) return 65536;
  return size >= 512 && (size & (size - 1)) == 0 ? size : 0;
}

// Reads what rows it can from a damaged file's whole pages: a page cut short by
// truncation would otherwise decode into junk keys and wrong values.
Store::Values salvage_rows(const fs::path& path) {
  Store::Values values;
  std::string bytes = read_file(path);
  const size_t page = page_size(bytes);
  if (page == 0 || bytes.size() < page) return values;
  bytes.resize(bytes.size() / page * page);
  bytes[18] = bytes[19] = 1;  // an in-memory copy cannot be in WAL mode
  std::string ignored;
  Db db = open_connection(":memory:", SQLITE_OPEN_READWRITE, ignored);
  if (!db ||
      sqlite3_deserialize(db.get(), "main", reinterpret_cast<unsigned char*>(bytes.data()),
                          bytes.size(), bytes.size(), SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
    return values;
  }
  // Believe the pages that are there over a header that promises more, and
  // check every cell against its page before trusting it.
  exec(db.get(), "PRAGMA writable_schema = ON");
  exec(db.get(), "PRAGMA cell_size_check = ON");
  if (has_table(db.get(), ignored)) {
    for (const char* scan : kScans) read_rows(db.get(), scan, values, ignored);
  }
  return values;
}

fs::path with_suffix(fs::path path, const std::string& suffix) {
  return path += suffix;
}

// "file:" and the path, with the characters a URI gives a meaning escaped.
std::string file_uri(const fs::path& path) {
  std::string uri = "file:";
  for (const char c : path.string()) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri;
}

bool has_hot_journal(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(with_suffix(path, "-journal"), error);
  return !error && size > 0;
}

// The rows of a sound database that cannot be opened for writing (a read-only
// folder, a full disk). Without its shared-memory file SQLite can still read the
// main file on its own; writes still in its write-ahead log then do not show
// this run. A file beside a rollback journal may hold writes that were never
// committed, so it is read only the usual way.
Store::Values read_only_rows(const fs::path& path) {
  Store::Values values;
  const std::string uri = file_uri(path);
  std::vector<std::string> names = {uri};
  if (!has_hot_journal(path)) names.push_back(uri + "?immutable=1");
  for (const std::string& name : names) {
    std::string problem;
    Db db = open_connection(name, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, problem);
    if (db && has_table(db.get(), problem)) read_rows(db.get(), kScans[0], values, problem);
    if (db && problem.empty()) return values;
    values.clear();
  }
  return values;
}

// Reads an existing database through SQLite's usual locking, so that a journal
// left by a crash is rolled back first, and without checkpointing on close, so
// that a damaged file can still be moved aside as it was found.
Probe probe_database(const fs::path& path) {
  Probe probe;
  if (Db db = open_connection(path, SQLITE_OPEN_READWRITE, probe.problem)) {
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    probe.problem = quick_check(db.get(), probe.damaged);
    if (probe.problem.empty() && has_table(db.get(), probe.problem)) {
      read_rows(db.get(), kScans[0], probe.values, probe.problem, &probe.damaged);
    }
  }
  if (probe.damaged) {
    probe.values = salvage_rows(path);
  } else if (!probe.problem.empty()) {
    probe.values = read_only_rows(path);
  }
  return probe;
}

// Returns the reason the directory cannot hold the database, or "".
std::string check_directory(const fs::path& dir) {
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) return error.message();
  std::string name = (dir / ".progress-write-test-XXXXXX").string();
  const int fd = mkstemp(name.data());
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  ::unlink(name.c_str());
  return "";
}

// rename() that fails with EEXIST instead of replacing the target.
int rename_no_replace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot refuse atomically; nothing else races us for this name.
  if (fs::symlink_status(to).type() != fs::file_type::not_found) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// A journal left beside the new database would be replayed into it, so the
// damaged file's journals go with it (or, when empty or stuck, away).
void move_journals(const fs::path& path, const fs::path& aside) {
  for (const char* suffix : {"-wal", "-journal"}) {
    const fs::path journal = with_suffix(path, suffix);
    std::error_code error;
    if (!fs::exists(journal, error)) continue;
    const bool empty = fs::file_size(journal, error) == 0;
    if (empty || rename_no_replace(journal, with_suffix(aside, suffix)) != 0) {
      fs::remove(journal, error);
    }
  }
  std::error_code error;
  fs::remove(with_suffix(path, "-shm"), error);
}

// Moves the file to the first free "<name>.corrupt-<n>".
std::optional<fs::path> move_aside(const fs::path& path, std::string& problem) {
  for (int n = 1; n < 100000; ++n) {
    const fs::path aside = with_suffix(path, ".corrupt-" + std::to_string(n));
    const int error = rename_no_replace(path, aside);
    if (error == 0) {
      move_journals(path, aside);
      return aside;
    }
    if (error != EEXIST) {
      problem = std::strerror(error);
      return std::nullopt;
    }
  }
  problem = "no free name to move it to";
  return std::nullopt;
}

}  // namespace

bool Store::open(const fs::path& dir) {
  close();
  values_.clear();
  const fs::path path = dir / kFileName;
  std::error_code error;
  const fs::file_type type = fs::status(path, error).type();
  // Opening a pipe would wait forever, and a folder is nothing to move aside.
  if (type != fs::file_type::not_found && type != fs::file_type::regular) {
    warn(path.string() + " is not a file; progress is kept in memory only");
    return false;
  }
  const bool exists = type == fs::file_type::regular;
  if (const std::string problem = check_directory(dir); !problem.empty()) {
    std::string read;
    if (exists) {
      values_ = read_only_rows(path);
      read = "read " + std::to_string(values_.size()) + " value(s) from " + path.string() + ", ";
    }
    warn("cannot save progress in " + dir.string() + " (" + problem + "); " + read +
         "progress is kept in memory only");
    return false;
  }
  Probe probe = exists ? probe_database(path) : Probe{};
  values_ = std::move(probe.values);
  if (!probe.problem.empty() && !probe.damaged) {
    warn("cannot use progress database " + path.string() + " (" + probe.problem + "); read " +
         std::to_string(values_.size()) +
         " value(s) from it and left it as it is; progress is kept in memory only");
    return false;
  }
  if (probe.damaged) {
    std::string move_problem;
    const std::optional<fs::path> aside = move_aside(path, move_problem);
    if (!aside) {
      warn("progress database " + path.string() + " is unreadable (" + probe.problem +
           ") and could not be moved aside (" + move_problem +
           "); progress is kept in memory only");
      return false;
    }
    warn("progress database " + path.string() + " is unreadable (" + probe.problem +
         "); moved it to " + aside->string() + " and started a new one with " +
         std::to_string(values_.size()) + " recovered value(s)");
  }
  return attach(path, probe.damaged);
}

// Opens the working connection, writing the values in memory to it when the
// database is new after a damaged one.
bool Store::attach(const fs::path& path, bool write_values) {
  std::string problem;
  db_ = open_connection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, problem);
  if (db_) problem = prepare_writes();
  if (problem.empty() && write_values) problem = save_all();
  if (!problem.empty()) {
    warn("cannot write progress database " + path.string() + " (" + problem +
         "); progress is kept in memory only");
    close();
    return false;
  }
  path_ = path;
  return true;
}

std::string Store::prepare_writes() {
  sqlite3* db = db_.get();
  if (!exec(db, "PRAGMA journal_mode = WAL") || !exec(db, "PRAGMA synchronous = FULL") ||
      !exec(db, kCreateTable) || !(upsert_ = prepare(db, kUpsert))) {
    return sqlite3_errmsg(db);
  }
  return sqlite3_db_readonly(db, "main") == 1 ? "the file is read-only" : "";
}

std::string Store::save_all() {
  bool saved = exec(db_.get(), "BEGIN");
  for (const auto& [key, value] : values_) saved = saved && save(key, value);
  if (saved && exec(db_.get(), "COMMIT")) return "";
  const std::string problem = sqlite3_errmsg(db_.get());
  exec(db_.get(), "ROLLBACK");
  return problem;
}

void Store::close() {
  upsert_.reset();
  db_.reset();
  path_.clear();
}

int Store::get_int(std::string_view key) const {
  const auto found = values_.find(key);
  return found == values_.end() ? 0 : found->second;
}

void Store::set_int(std::string_view key, int value) {
  if (const auto found = values_.find(key); found != values_.end()) {
    found->second = value;
  } else {
    values_.emplace(key, value);
  }
  if (db_ && !save(key, value)) {
    warn("could not save \"" + std::string(key) + "\" = " + std::to_string(value) + " to " +
         path_.string() + " (" + sqlite3_errmsg(db_.get()) + ")");
  }
}

// One autocommit statement: with synchronous=FULL it is on disk when step returns.
bool Store::save(std::string_view key, int value) {
  sqlite3_stmt* upsert = upsert_.get();
  // A default string_view has no data pointer, which SQLite would bind as NULL.
  sqlite3_bind_text(upsert, 1, key.data() ? key.data() : "", static_cast<int>(key.size()),
                    SQLITE_STATIC);
  sqlite3_bind_int(upsert, 2, value);
  const int rc = sqlite3_step(upsert);
  sqlite3_reset(upsert);
  sqlite3_clear_bindings(upsert);  // the key's buffer is only the caller's for this call
  return rc == SQLITE_DONE;
}

fs::path Store::default_dir() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  // Relative XDG paths are invalid and must be ignored.
  if (data_home && fs::path(data_home).is_absolute()) return fs::path(data_home) / "busway";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = getpwuid(getuid());
    home = user && user->pw_dir ? user->pw_dir : ".";
  }
  return fs::path(home) / ".local" / "share" / "busway";
}

Store& store() {
  static Store instance;
  return instance;
}

}  // namespace engine
