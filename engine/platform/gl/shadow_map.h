#pragma once
// A shadow map of the sun: one depth picture seen along the light, covering a
// square of ground around where the player's camera looks, and the matrix that
// takes a world point into it. Texel-snapped, so shadow edges do not crawl as
// the camera moves.
#include <epoxy/gl.h>

#include <glm/glm.hpp>

namespace engine::gl {

class ShadowMap {
 public:
  // size texels square over 2 * half_width metres of ground.
  ShadowMap(int size, float half_width);
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;
  ~ShadowMap();

  // The point of the ground the player's view needs shadows around: a little before the eye.
  static glm::vec3 focus(glm::vec3 eye, glm::vec3 forward);
  // Aims the map at a point of the ground, for light travelling along direction.
  void aim(glm::vec3 centre, glm::vec3 direction);
  // Aims the map at a point inside `outer`, on outer's texel grid and depth scale, so that
  // outer's depths copy into it unchanged. Maps of texels the same size only.
  void aim_inside(const ShadowMap& outer, glm::vec3 centre);
  // Whether the map, as last aimed, holds every shadow within `reach` metres of the point.
  bool covers(glm::vec3 centre, float reach, glm::vec3 direction) const;
  const glm::mat4& view_projection() const { return view_projection_; }
  float half_width() const { return half_width_; }

  // Binds the map as the target and clears it; the caller draws the casters.
  void begin() const;
  // Binds the map as the target holding outer's depths where it lies inside outer (as aimed
  // with aim_inside); the caller draws more casters over them.
  void begin_from(const ShadowMap& outer) const;
  GLuint texture() const { return texture_; }
  int size() const { return size_; }

 private:
  // Places the map with its centre at a point given in the light's axes.
  void place(glm::vec3 direction, glm::vec3 in_light);
  float texel() const { return 2.0f * half_width_ / static_cast<float>(size_); }

  int size_;
  float half_width_;
  glm::vec3 centre_{0.0f};
  glm::vec3 direction_{0.0f};
  glm::ivec2 corner_{0};  // the texel of the light's grid at the map's first corner
  float depth_ = 0.0f;    // the centre's distance along the light, in the light's axes
  GLuint texture_ = 0;
  GLuint framebuffer_ = 0;
  glm::mat4 view_projection_{1.0f};
};

}  // namespace engine::gl
