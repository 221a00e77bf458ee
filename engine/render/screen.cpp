/*
 * Holds one screen size for the whole program, with each side kept at 1 or more.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace engine::Screen {
namespace {
int g_width = 1280;
int g_height = 720;
}  // namespace

int width() {
  return g_width;
}
int height() {
  return g_height;
}
void set_size(int width, int height) {
  g_width = std::max(width, 1);
  g_height = std::max(height, 1);
}

}  // namespace engine::Screen
