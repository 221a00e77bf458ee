/*
 * Holds one content folder path, set at build time until replaced; references already handed out
 * see the new path.
 */
#include "engine/scene/content.h"

namespace engine {
namespace {
std::filesystem::path& dir() {
  static std::filesystem::path d = BUSWAY_CONTENT_DIR;
  return d;
}
}  // namespace

const std::filesystem::path& content_dir() {
  return dir();
}
void set_content_dir(const std::filesystem::path& d) {
  dir() = d;
}
}  // namespace engine
