#pragma once
// Size of the screen the game draws to, in pixels. The window keeps it up to
// date; headless runs keep the size they were given (1280 x 720 by default),
// so cameras and UI layout compute the same in both.
namespace engine::Screen {

int width();
int height();
void set_size(int width, int height);

}  // namespace engine::Screen
