/*
 * Decides by exact file name which entries of the data folder belong to the game, and deletes
 * those from its top level without entering subfolders.
 */
#include "app/data_dir.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <system_error>

namespace busway {
namespace {

constexpr std::array<std::string_view, 3> kJournalSuffixes = {"-wal", "-shm", "-journal"};

// Cuts known parts off the front and judges what is left: progress.db.corrupt-2-wal leaves -wal
// and passes, progress.db.bak leaves .bak and fails.
bool is_database(std::string_view name) {
  constexpr std::string_view kDatabase = "progress.db";
  if (name.substr(0, kDatabase.size()) != kDatabase) return false;
  name.remove_prefix(kDatabase.size());
  constexpr std::string_view kAside = ".corrupt-";
  if (name.substr(0, kAside.size()) == kAside) {
    name.remove_prefix(kAside.size());
    const size_t digits = std::find_if_not(name.begin(), name.end(),
                                           [](char c) { return std::isdigit(uint8_t(c)); }) -
                          name.begin();
    // At least one digit has to follow the dash.
    if (digits == 0) return false;
    name.remove_prefix(digits);
  }
  return name.empty() || std::find(kJournalSuffixes.begin(), kJournalSuffixes.end(), name) !=
                             kJournalSuffixes.end();
}

}  // namespace

bool is_game_data_file(std::string_view name) {
  return is_database(name) || name == "settings.json" || name == "settings.json.new" ||
         name == "events.jsonl";
}

int remove_game_data(const std::filesystem::path& dir) {
  std::error_code error;
  int removed = 0;
  // Errors end the walk instead of throwing; a missing folder gives 0.
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
       it.increment(error)) {
    const std::filesystem::path& path = it->path();
    // A folder of the same name is not the game's; a link goes, never what it points to.
    std::error_code ignored;
    if (std::filesystem::symlink_status(path, ignored).type() ==
        std::filesystem::file_type::directory)
      continue;
    // A file that cannot be deleted is left uncounted and the walk goes on.
    if (is_game_data_file(path.filename().string()) && std::filesystem::remove(path, ignored))
      ++removed;
  }
  return removed;
}

}  // namespace busway
