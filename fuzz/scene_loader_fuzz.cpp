// libFuzzer target: any bytes as a scene file must load or give a SceneLoadError,
// never crash, hang or touch memory it does not own. Prefabs resolve in the
// real content folder, so seeds from content/scenes reach the real prefabs.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene_loader.h"

namespace {

const std::filesystem::path& scene_file() {
  static const std::filesystem::path file = [] {
    engine::set_log_to_stderr(false);
    const auto dir = std::filesystem::temp_directory_path() /
                     ("busway-scene-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / "scene.json";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& file = scene_file();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    engine::load_scene_file(file, 0);
  } catch (const engine::SceneLoadError&) {
  }
  return 0;
}
