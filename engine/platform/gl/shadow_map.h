#pragma once
// The sun's shadow map: one depth picture seen along the light, covering a
// square of ground around where the player's camera looks, and the matrix that
// takes a world point into it. Texel-snapped, so shadow edges do not crawl as
// the camera moves.
#include <epoxy/gl.h>

#include <glm/glm.hpp>

namespace engine::gl {

class ShadowMap {
 public:
  explicit ShadowMap(int size = 1024);
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;
  ~ShadowMap();

  // Aims the map at the ground before the eye, for light travelling along direction.
  void aim(glm::vec3 eye, glm::vec3 forward, glm::vec3 direction);
  const glm::mat4& view_projection() const { return view_projection_; }

  // Binds the map as the target and clears it; the caller draws the casters.
  void begin() const;
  GLuint texture() const { return texture_; }
  int size() const { return size_; }

 private:
  int size_;
  GLuint texture_ = 0;
  GLuint framebuffer_ = 0;
  glm::mat4 view_projection_{1.0f};
};

}  // namespace engine::gl
