/*
 * Copies the finished back buffer into memory as RGBA with the top row first, and can encode that
 * copy as a PNG. The copy takes its size from Screen, so the GL context must be current and Screen
 * must hold the drawable size.
 */
#include "engine/platform/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/screen.h"

namespace engine {

// Coordinates outside the picture give the nearest edge pixel; the image must hold at least one
// pixel.
glm::u8vec4 ScreenImage::pixel(int x, int y) const {
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

ScreenImage read_screen() {
  ScreenImage image;
  image.width = Screen::width();
  image.height = Screen::height();
  std::vector<std::uint8_t> bottom_up(static_cast<size_t>(image.width) * image.height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  image.rgba.resize(bottom_up.size());
  const size_t row = static_cast<size_t>(image.width) * 4;
  // OpenGL hands over the bottom row first: at height 3, output row 0 comes from input row 2.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(bottom_up.data() + (image.height - 1 - y) * row, row, image.rgba.data() + y * row);
  // The picture is opaque whatever alpha the blending left behind.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

bool capture_png(const std::filesystem::path& file) {
  const ScreenImage image = read_screen();
  if (stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                     image.width * 4))
    return true;
  warn("screenshot '" + file.string() + "' could not be written");
  return false;
}

}  // namespace engine
