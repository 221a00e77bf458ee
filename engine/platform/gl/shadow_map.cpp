#include "engine/platform/gl/shadow_map.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::gl {
namespace {

constexpr float kAhead = 25.0f;        // how far before the eye the focus lies
constexpr float kDepth = 240.0f;       // from the light's eye to the far end of what casts
constexpr float kMarginTexels = 2.0f;  // room for rounding to whole texels, in covers()

glm::vec3 up_for(glm::vec3 dir) {
  return std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
}

// World to the light's axes, with no translation: every map of one light shares them.
glm::mat4 light_axes(glm::vec3 dir) {
  return glm::lookAt(glm::vec3(0.0f), dir, up_for(dir));
}

}  // namespace

ShadowMap::ShadowMap(int size, float half_width) : size_(size), half_width_(half_width) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // 16 bits hold the 240 m the light sees in steps of 4 mm, finer than the polygon offset's
  // bias, at half the memory of a 24-bit map (which the software driver keeps in 4 bytes).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  // Linear compare: each lookup is already a 2x2 average of lit and shadowed.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

glm::vec3 ShadowMap::focus(glm::vec3 eye, glm::vec3 forward) {
  const glm::vec3 flat = glm::length(glm::vec2(forward.x, forward.z)) > 1e-4f
                             ? glm::normalize(glm::vec3(forward.x, 0.0f, forward.z))
                             : glm::vec3(0.0f);
  return eye + flat * kAhead;
}

bool ShadowMap::covers(glm::vec3 centre, float reach, glm::vec3 direction) const {
  // However the light's axes lie, a point moves in the map no farther than it moves in the world.
  return glm::normalize(direction) == direction_ &&
         glm::length(centre - centre_) + reach + kMarginTexels * texel() <= half_width_;
}

void ShadowMap::aim(glm::vec3 centre, glm::vec3 direction) {
  centre_ = centre;
  const glm::vec3 dir = glm::normalize(direction);
  place(dir, glm::vec3(light_axes(dir) * glm::vec4(centre, 1.0f)));
}

void ShadowMap::aim_inside(const ShadowMap& outer, glm::vec3 centre) {
  centre_ = centre;
  glm::vec3 in_light = glm::vec3(light_axes(outer.direction_) * glm::vec4(centre, 1.0f));
  in_light.z = outer.depth_;
  place(outer.direction_, in_light);
}

void ShadowMap::place(glm::vec3 dir, glm::vec3 in_light) {
  direction_ = dir;
  depth_ = in_light.z;
  // Whole texels in the light's view, so the map slides in steps the picture cannot see.
  const float t = texel();
  corner_ = glm::ivec2(static_cast<int>(std::floor(in_light.x / t)),
                       static_cast<int>(std::floor(in_light.y / t))) -
            size_ / 2;
  const glm::vec3 snapped(static_cast<float>(corner_.x + size_ / 2) * t,
                          static_cast<float>(corner_.y + size_ / 2) * t, depth_);
  const glm::vec3 centre = glm::vec3(glm::inverse(light_axes(dir)) * glm::vec4(snapped, 1.0f));
  const glm::mat4 view = glm::lookAt(centre - dir * (kDepth * 0.5f), centre, up_for(dir));
  const glm::mat4 projection =
      glm::ortho(-half_width_, half_width_, -half_width_, half_width_, 0.0f, kDepth);
  view_projection_ = projection * view;
}

void ShadowMap::begin() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::begin_from(const ShadowMap& outer) const {
  // The light's x runs along the map's columns and its y along its rows.
  const glm::ivec2 at =
      glm::clamp(corner_ - outer.corner_, glm::ivec2(0), glm::ivec2(outer.size_ - size_));
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, outer.framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
  glBlitFramebuffer(at.x, at.y, at.x + size_, at.y + size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glDepthMask(GL_TRUE);
}

}  // namespace engine::gl
