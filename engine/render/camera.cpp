/*
 * Turns a camera's fields and its object's transform into matrices, pixel rectangles and picking
 * rays. The projection and both point conversions start from pixel_rect(), which measures the
 * render target when one is named and the screen otherwise, so drawing and picking agree on the
 * picture's shape. Nothing is cached here: each call reads the current transform, viewport and
 * target size again. The static lookups search the active scene.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/reflect/registry.h"
#include "engine/render/screen.h"

namespace engine {
std::shared_ptr<Texture> Camera::target() const {
  if (target_texture.empty()) return nullptr;
  return TextureLibrary::get().render_target(target_texture, target_width, target_height);
}

glm::ivec4 Camera::pixel_rect() const {
  const auto t = target();
  const glm::vec2 size =
      t ? glm::vec2(t->width(), t->height()) : glm::vec2(Screen::width(), Screen::height());
  const glm::vec4 r = glm::clamp(viewport, glm::vec4(0.0f), glm::vec4(1.0f));
  // The casts drop fractions, and the floor of 1 keeps aspect() and screen_point_to_ray() from
  // dividing by zero. A viewport of (0.5, 0, 0.5, 1) on 800x600 gives (400, 0, 400, 600).
  return {static_cast<int>(r.x * size.x), static_cast<int>(r.y * size.y),
          std::max(1, static_cast<int>(r.z * size.x)), std::max(1, static_cast<int>(r.w * size.y))};
}

float Camera::aspect() const {
  const glm::ivec4 r = pixel_rect();
  return static_cast<float>(r.z) / static_cast<float>(r.w);
}

glm::mat4 Camera::view_matrix() const {
  const Transform& t = transform();
  // The object's scale is left out, so scaling the object does not stretch the view.
  const glm::mat4 pose =
      glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // GL looks down -Z; our cameras look down +Z, so the view mirrors Z.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

glm::mat4 Camera::projection_matrix() const {
  const float a = aspect();
  // Size 5 at aspect 2 shows 20 units across and 10 up.
  if (orthographic)
    return glm::ortho(-orthographic_size * a, orthographic_size * a, -orthographic_size,
                      orthographic_size, near_clip, far_clip);
  return glm::perspective(glm::radians(fov), a, near_clip, far_clip);
}

glm::vec3 Camera::world_to_screen_point(glm::vec3 world) const {
  const glm::vec4 clip = view_projection() * glm::vec4(world, 1.0f);
  // Under perspective, w is 0 for a point level with the camera; dividing by 1 instead keeps the
  // result finite.
  const glm::vec2 ndc = glm::vec2(clip) / (clip.w != 0.0f ? clip.w : 1.0f);
  const glm::ivec4 r = pixel_rect();
  const glm::vec2 pixel = glm::vec2(r.x, r.y) + (ndc * 0.5f + 0.5f) * glm::vec2(r.z, r.w);
  // The distance is negative behind the camera, which x and y alone do not reveal.
  return {pixel, glm::dot(world - transform().position(), transform().forward())};
}

ScreenRay Camera::screen_point_to_ray(glm::vec2 pixel) const {
  const glm::ivec4 r = pixel_rect();
  // Undoes the mapping of world_to_screen_point: pixel 300 in a rectangle starting at 100 and 400
  // wide gives 0, the middle.
  const glm::vec2 ndc = (pixel - glm::vec2(r.x, r.y)) / glm::vec2(r.z, r.w) * 2.0f - 1.0f;
  const glm::mat4 inv = glm::inverse(view_projection());
  // Unprojecting on both the near and the far plane serves perspective and orthographic cameras
  // alike; the ray therefore starts on the near plane, not at the camera.
  glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
  const glm::vec3 near_point = glm::vec3(a) / a.w, far_point = glm::vec3(b) / b.w;
  return {near_point, glm::normalize(far_point - near_point)};
}

Camera* Camera::main() {
  for (Camera* c : Engine::get().scene().find_components<Camera>())
    if (c->game_object()->tag == "MainCamera") return c;
  return nullptr;
}

std::vector<Camera*> Camera::all_in_draw_order() {
  auto cameras = Engine::get().scene().find_components<Camera>();
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

REGISTER_COMPONENT(Camera, "Camera") {
  t.field("fov", &Camera::fov);
  t.field("near", &Camera::near_clip);
  t.field("far", &Camera::far_clip);
  t.field("depth", &Camera::depth);
  t.field("clear_flags", &Camera::clear_flags);
  t.field("background", &Camera::background);
  t.field("orthographic", &Camera::orthographic);
  t.field("orthographic_size", &Camera::orthographic_size);
  t.field("viewport", &Camera::viewport);
  t.field("target_texture", &Camera::target_texture);
  t.field("target_width", &Camera::target_width);
  t.field("target_height", &Camera::target_height);
  t.field("redraw_every", &Camera::redraw_every);
}

}  // namespace engine
