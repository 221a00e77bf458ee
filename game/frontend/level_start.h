#pragma once
// Starts a level the way a player does: the menu scene, Play, a mode card, a
// level button and Drive in the garage with the bus shown there. The headless
// demo, benchmarks and render tests use it to reach a level.

// The menu is build index 1 and each mode's gameplay scene 2 + mode; false
// when a screen, a button or the level is missing or locked.
bool start_level(int mode, int level);

// The first steps of start_level: the garage is open on the level's bus. false as above.
bool open_garage(int mode, int level);
// Presses Drive in the open garage; the loading screen then takes over.
bool press_drive();
