#pragma once
// Starts a level the way the menu does: the menu scene, a mode button, a level
// button, then the gameplay scene. The headless demo, benchmarks and render
// tests use it to reach a level without pressing through the screens.

// The menu is build index 1; false when a scene is missing or lacks its screens.
bool start_level(int mode, int level, int gameplay_scene);
