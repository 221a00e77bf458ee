#pragma once
// The picture the screen's cameras draw into before it is smoothed onto the
// screen: a colour texture and a depth buffer the size of the screen, remade
// when the screen's size changes.
#include <epoxy/gl.h>

namespace engine::gl {

class SceneTarget {
 public:
  SceneTarget() = default;
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;
  ~SceneTarget();

  // The framebuffer to draw into, at width x height.
  GLuint framebuffer(int width, int height);
  GLuint texture() const { return texture_; }

 private:
  void release();
  int width_ = 0;
  int height_ = 0;
  GLuint framebuffer_ = 0;
  GLuint texture_ = 0;
  GLuint depth_ = 0;
};

}  // namespace engine::gl
