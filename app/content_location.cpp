/*
 * Builds an ordered list of folders and takes the first with a regular file build.json. A folder
 * named by option or environment is the only one tried; otherwise the install prefix comes before
 * the source tree.
 */
#include "app/content_location.h"

#include <cstdlib>
#include <vector>

#include "engine/scene/content.h"

namespace busway {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> installed_content() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  // <prefix>/bin/busway or <prefix>/games/busway
  return exe.parent_path().parent_path() / BUSWAY_DATA_SUBDIR;
}

std::vector<fs::path> candidates(const std::optional<fs::path>& option) {
  if (option) return {*option};  // asked for by name: no fallback behind the player's back
  std::vector<fs::path> dirs;
  // An empty variable counts as unset.
  if (const char* env = std::getenv("BUSWAY_CONTENT_DIR"); env && *env) return {env};
  if (auto installed = installed_content()) dirs.push_back(*installed);
  dirs.push_back(engine::content_dir());
  return dirs;
}

}  // namespace

std::optional<fs::path> find_content_dir(const std::optional<fs::path>& option,
                                         std::string& tried) {
  for (const fs::path& dir : candidates(option)) {
    std::error_code error;
    // The error_code overload makes an unreadable folder count as a miss instead of throwing.
    if (fs::is_regular_file(dir / "build.json", error)) return dir;
    tried += (tried.empty() ? "" : ", ") + dir.string();
  }
  return std::nullopt;
}

}  // namespace busway
