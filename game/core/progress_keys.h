#pragma once
// The integer keys under which the player's progress is kept in the store.
#include <string>

namespace game {

inline constexpr const char* kCoinsKey = "coins";
inline constexpr const char* kPrivacyKey = "privacy";
// Read only: where the level list's scroll bar starts, and a display bus's body colour.
inline constexpr const char* kLevelsKey = "levels";
inline constexpr const char* kSelectedPlayerKey = "SelectedPlayer";

// "levels_unlocked", "levels_unlocked_snow", ... for modes 0 to 4; empty for any other mode.
std::string unlock_key(int mode);
// "Vehicle2" for bus index 1, and so on; bus 0 has no key (always owned).
std::string vehicle_key(int bus_index);

int read_pref(const std::string& key);
void write_pref(const std::string& key, int value);
// Read, then write the sum, at the moment of the event. A balance stops at the
// ends of int rather than wrapping round.
void add_to_pref(const std::string& key, int amount);
int saturating_add(int value, int amount);

}  // namespace game
