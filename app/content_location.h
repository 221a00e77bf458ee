#pragma once
// Where the game's scenes, prefabs and pictures are, for a built or an installed game.
#include <filesystem>
#include <optional>
#include <string>

namespace busway {

// The first folder holding build.json among: the --content-dir option, the
// BUSWAY_CONTENT_DIR environment variable, the install prefix next to the running
// executable (<prefix>/share/busway) and the source tree the game was built from.
// Returns nullopt and lists the folders tried when none holds it.
std::optional<std::filesystem::path> find_content_dir(
    const std::optional<std::filesystem::path>& option, std::string& tried);

}  // namespace busway
