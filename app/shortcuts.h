#pragma once
namespace busway {
// Keys and pad buttons that act on the game as a whole: pause toggles the level's pause.
void apply_shortcuts();
}  // namespace busway
