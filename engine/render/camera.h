#pragma once
// A camera draws the scene as seen from its object: looking along its forward
// (+Z) with its up (+Y) up and its right (+X) to the right of the picture.
// Cameras draw in order of depth (lowest first), each clearing as its flags say,
// into its viewport of the screen or into a named render target texture.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/field_codec.h"
#include "engine/render/texture.h"

namespace engine {

// skybox: the sky gradient of the scene's RenderSettings; solid_color: the
// camera's background; depth: keeps the picture below (an overlay camera); nothing: keeps both.
enum class ClearFlags { skybox, solid_color, depth, nothing };

template <>
struct EnumNames<ClearFlags> {
  static constexpr std::array<std::string_view, 4> names{"skybox", "solid_color", "depth",
                                                         "nothing"};
};

struct ScreenRay {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public Component {
 public:
  float fov = 60.0f;  // vertical, degrees
  float near_clip = 0.3f;
  float far_clip = 1000.0f;
  float depth = 0.0f;
  ClearFlags clear_flags = ClearFlags::skybox;
  glm::vec4 background{0.19f, 0.30f, 0.47f, 1.0f};
  bool orthographic = false;
  float orthographic_size = 5.0f;              // half the view's height in metres
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as parts of the target
  // Name of a render target to draw into instead of the screen; empty for the screen.
  std::string target_texture;
  int target_width = 256;
  int target_height = 256;
  // A render target may be drawn only every few frames (a map of a city that hardly changes);
  // in between it keeps its last picture. 1 draws every frame.
  int redraw_every = 1;

  // The render target texture, made on first use at target_width x target_height; nullptr when
  // drawing to the screen.
  std::shared_ptr<Texture> target() const;
  // Size in pixels of what this camera draws into: its viewport of the target or the screen.
  glm::ivec4 pixel_rect() const;
  float aspect() const;

  glm::mat4 view_matrix() const;
  glm::mat4 projection_matrix() const;
  glm::mat4 view_projection() const { return projection_matrix() * view_matrix(); }

  // Pixels from the bottom-left of the target; z is the distance in front of the camera.
  glm::vec3 world_to_screen_point(glm::vec3 world) const;
  ScreenRay screen_point_to_ray(glm::vec2 pixel) const;

  // The first enabled camera tagged "MainCamera" in the active scene, or nullptr.
  static Camera* main();
  // Every enabled camera of the active scene, by depth, ties in creation order.
  static std::vector<Camera*> all_in_draw_order();
};

}  // namespace engine
