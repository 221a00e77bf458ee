#pragma once
// Draws the UI with OpenGL on top of the 3D picture, in the UI system's draw
// order: images (plain colour or a sprite texture by name, render targets
// included; filled horizontally, vertically or radially), text with the
// DejaVu Sans fonts (bold for bold labels), each tinted by the state colour
// of a button or slider on the same object. Elements inside a scroll view's
// viewport are clipped to it. The element with the keyboard or gamepad focus
// gets a ring around it while the focus is shown.
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/rect.h"

namespace engine {

class GlRenderer;
class GameObject;
class Image;
class Text;
class Graphic;
namespace gl {
class Program;
}

class GlUiRenderer {
 public:
  explicit GlUiRenderer(GlRenderer& renderer);
  GlUiRenderer(const GlUiRenderer&) = delete;
  GlUiRenderer& operator=(const GlUiRenderer&) = delete;
  ~GlUiRenderer();

  // Makes a UI drawer and plugs it into the renderer's UI pass (the pass holds it too).
  static std::shared_ptr<GlUiRenderer> attach(GlRenderer& renderer);

  // On the first frame of a scene, before the 3D picture: starts baking on workers the glyph
  // atlases the scene's UI will need, so they are ready when it is drawn.
  void prepare(int width, int height);
  // Draws the active scene's UI on a screen of width x height pixels.
  void draw(int width, int height);

  int last_draw_calls() const { return draw_calls_; }

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 colour;
  };
  class Font;
  // An element of this frame's draw list that shows, with its colour and scale.
  struct Shown {
    const Graphic* graphic;
    Rect rect;
    glm::vec4 colour;
    float scale;
  };

  struct Baking;  // atlases on their workers

  // The elements of this frame's draw list that show (a transparent one does not).
  void collect_shown(bool text_only);
  // Starts baking the atlases the shown text needs that no earlier frame made.
  void start_baking();
  // Takes every atlas baked on a worker.
  void finish_baking();
  void draw_image(const Image& image, const Rect& rect, glm::vec4 colour, float scale);
  // A rect with rounded corners: filled, or a ring of the given width outside it.
  void rounded(const Rect& rect, float radius, glm::vec4 colour, float ring = 0.0f);
  void draw_focus();
  void draw_text(const Text& text, const Rect& rect, glm::vec4 colour, float scale);
  void quad(const Rect& rect, const Rect& uv, glm::vec4 colour);
  void use(GLuint texture, bool text);
  void clip_to(const std::optional<Rect>& clip);
  void flush();
  Font* font(bool bold, int pixel_size);

  GlRenderer& renderer_;
  std::unique_ptr<gl::Program> program_;
  GLuint vao_ = 0;
  GLuint buffer_ = 0;
  std::vector<Vertex> vertices_;
  GLuint texture_ = 0;
  bool text_mode_ = false;
  std::optional<Rect> clip_;
  glm::ivec2 screen_{0};
  std::map<std::pair<bool, int>, std::unique_ptr<Font>> fonts_;
  std::vector<Shown> shown_;
  std::unique_ptr<Baking> baking_;
  const void* prepared_scene_ = nullptr;
  int draw_calls_ = 0;
};

}  // namespace engine
