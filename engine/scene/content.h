#pragma once
#include <filesystem>

namespace engine {
// Root folder of scenes, prefabs and generated assets.
const std::filesystem::path& content_dir();
void set_content_dir(const std::filesystem::path& dir);
}  // namespace engine
