#pragma once
// The player's data folder as the game fills it: progress, settings, the event
// log and the files beside them. It may be a folder the player also uses for
// other things, so starting afresh removes only the game's own files.
#include <filesystem>
#include <string_view>

namespace busway {

// "progress.db" and its journals, damaged copies set aside ("progress.db.corrupt-2"),
// "settings.json", "events.jsonl" and the files they are written through.
bool is_game_data_file(std::string_view name);
// Removes the game's own files from dir and nothing else; returns how many went.
int remove_game_data(const std::filesystem::path& dir);

}  // namespace busway
