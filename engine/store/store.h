#pragma once
// The player's progress ("coins", "levels_unlocked", "Vehicle2", ...) as named
// 32-bit integers. Reads come from memory so they are cheap enough for every
// frame; every write reaches the database on disk before set_int returns.
// Used from the game thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

namespace store_detail {
struct SqliteDeleter {
  void operator()(sqlite3* db) const;
  void operator()(sqlite3_stmt* statement) const;
};
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const noexcept {
    return std::hash<std::string_view>{}(key);
  }
};
}  // namespace store_detail

class Store {
 public:
  using Values = std::unordered_map<std::string, int, store_detail::KeyHash, std::equal_to<>>;

  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store() = default;

  // Opens (creating when missing) <dir>/progress.db and replaces the values in
  // memory with its rows. A database SQLite finds corrupt is moved aside, never
  // overwriting a file, and the rows that could still be read carry over into a
  // new one. Any other failure (a full disk, a read-only folder, something that
  // is not a file) leaves the file as it is, reads what it can from it and
  // returns false, said once as a warning; the store then keeps working in
  // memory only and saves nothing this run.
  bool open(const std::filesystem::path& dir);
  // Lets go of the database; the values stay readable and writable in memory.
  void close();

  // 0 for a key that was never written.
  int get_int(std::string_view key) const;
  // Failures to save are warned about; the value is kept in memory regardless.
  void set_int(std::string_view key, int value);

  bool has_database() const { return db_ != nullptr; }
  // The database file in use; empty while the store is in memory only.
  std::filesystem::path database_path() const { return path_; }

  // $XDG_DATA_HOME/busway, else $HOME/.local/share/busway.
  static std::filesystem::path default_dir();

 private:
  bool attach(const std::filesystem::path& path, bool write_values);
  // Each returns the reason it failed, or "".
  std::string prepare_writes();
  std::string save_all();
  bool save(std::string_view key, int value);

  Values values_;
  std::filesystem::path path_;
  std::unique_ptr<sqlite3, store_detail::SqliteDeleter> db_;
  std::unique_ptr<sqlite3_stmt, store_detail::SqliteDeleter> upsert_;
};

// The process-wide store the game uses; purely in memory until open().
Store& store();

}  // namespace engine
