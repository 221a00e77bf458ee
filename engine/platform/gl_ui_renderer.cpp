/*
 * Draws the UI as batches of coloured, textured triangles in screen pixels with y up. Each frame
 * draw() collects the visible graphics, makes sure their font atlases exist, then turns each
 * graphic into vertices in list order. use() and clip_to() flush the pending vertices before the
 * texture, mode or clip changes, so they must be called before the vertices they apply to are
 * added. Glyph atlases are baked on worker threads, started early by prepare() when the scene
 * changes, and become GL textures only on the drawing thread.
 */
#include "engine/platform/gl_ui_renderer.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <future>
#include <glm/gtc/constants.hpp>
#include <iterator>
#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/gl/gl_program.h"
#include "engine/platform/gl/gl_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Positions arrive in pixels with the origin at the bottom left: on a screen 800 wide, x = 600
// becomes 600 / 800 * 2 - 1 = 0.5 in clip space.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// In text mode the vertex colour gives the hue and the atlas only scales its alpha, so one atlas
// serves text of every colour.
constexpr const char* kFragment = R"(#version 330 core
uniform sampler2D u_texture;
uniform int u_text;  // the texture is a glyph atlas: coverage in red
in vec2 v_uv;
in vec4 v_colour;
out vec4 o_colour;
void main() {
  vec4 t = texture(u_texture, v_uv);
  o_colour = u_text != 0 ? vec4(v_colour.rgb, v_colour.a * t.r) : t * v_colour;
}
)";

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kFirstChar = 32;
constexpr int kCharCount = 224;  // printable Latin-1
constexpr int kMaxPixelSize = 200;

// Reads each file once and hands out a reference to the static copy. start_baking() calls this on
// its own thread before launching a worker, so the workers find the data loaded and only read it.
const std::vector<unsigned char>& font_file(bool bold) {
  static std::vector<unsigned char> files[2];
  std::vector<unsigned char>& data = files[bold ? 1 : 0];
  if (data.empty()) {
    std::ifstream in(bold ? kBoldFont : kRegularFont, std::ios::binary);
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (data.empty()) warn(std::string("font missing: ") + (bold ? kBoldFont : kRegularFont));
  }
  return data;
}

// Turns UTF-8 into code points; a byte that cannot start a sequence, or one whose sequence runs
// past the end, becomes a single '?' and decoding resumes at the next byte.
std::u32string decode_utf8(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The count of continuation bytes, read from the leading bits of the first byte; -1 marks a
    // byte that cannot lead.
    const int extra = c < 0x80         ? 0
                      : (c >> 5) == 6  ? 1
                      : (c >> 4) == 14 ? 2
                      : (c >> 3) == 30 ? 3
                                       : -1;
    if (extra < 0 || (extra > 0 && i + extra >= s.size())) {  // a stray or cut-off sequence
      out.push_back(U'?');
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte, and each further byte adds six. For C3 A9,
    // extra is 1, C3 & 1F = 3, and (3 << 6) | 29 = E9, which is é.
    char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// Where the element sits under scroll views: the overlap of the viewports it is inside.
std::optional<Rect> clip_of(const GameObject& object, glm::vec2 screen) {
  std::optional<Rect> clip;
  // Starts at the parent, so a scroll view does not clip itself, only what lies below it.
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
    const auto* scroll = t->game_object().get_component<ScrollRect>();
    if (!scroll) continue;
    const GameObject* view = scroll->viewport ? scroll->viewport.get() : &t->game_object();
    // A viewport is not clipped by itself, nor are objects under the scroll view but outside its
    // viewport, such as a scrollbar beside it.
    if (view == &object || !object.transform().is_child_of(view->transform())) continue;
    const Rect r = screen_rect_of(*view, screen);
    if (!clip) {
      clip = r;
      continue;
    }
    const glm::vec2 lo = glm::max(clip->min, r.min), hi = glm::min(clip->max(), r.max());
    // Viewports that do not overlap give an empty rect rather than a negative size, so the element
    // is clipped away entirely.
    clip = Rect{lo, glm::max(hi - lo, glm::vec2(0.0f))};
  }
  return clip;
}

// The glyphs of one font at one pixel size laid out in an atlas: CPU work only,
// so several sizes can be baked at once on workers.
struct BakedFont {
  // Also the side of the square that was baked.
  int width = 512;
  int height = 512;  // the rows the glyphs use, as a power of two
  // One byte of coverage per pixel, width * width of them even when height is smaller; the rows
  // past height are simply not uploaded.
  std::vector<unsigned char> bitmap;
  stbtt_bakedchar chars[kCharCount];
  // Pixels from the top of a line down to its baseline.
  float ascent = 0.0f;
  float line_height = 0.0f;
};

// The glyphs fill the atlas from the top row down; only the rows they use are kept, rounded up
// to a power of two so every glyph's texture coordinates come out exactly as in the full square.
int kept_rows(int rows_used, int full) {
  // stb returns the first unused row when all glyphs fit, and zero or a negative number when they
  // did not. 200 used rows of 512 keep 256; 300 keep all 512.
  if (rows_used <= 0) return full;  // the glyphs did not all fit: keep what was baked
  int rows = 1;
  while (rows < rows_used) rows *= 2;
  return std::min(rows, full);
}

// Touches no GL and no shared state besides the font data it reads, which is what lets
// start_baking() run it on several threads.
BakedFont bake_font(const std::vector<unsigned char>& ttf, int pixel_size) {
  BakedFont f;
  // A larger size needs a larger square for the same 224 glyphs: 40 pixels still bakes into 512,
  // 41 takes 1024 and 91 takes 2048.
  f.width = pixel_size <= 40 ? 512 : pixel_size <= 90 ? 1024 : 2048;
  f.bitmap.resize(static_cast<size_t>(f.width) * f.width);
  const int rows_used =
      stbtt_BakeFontBitmap(ttf.data(), 0, static_cast<float>(pixel_size), f.bitmap.data(), f.width,
                           f.width, kFirstChar, kCharCount, f.chars);
  f.height = kept_rows(rows_used, f.width);
  stbtt_fontinfo info;
  stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixel_size));
  // Font units become pixels here. Descent is negative below the baseline, so subtracting it adds
  // its depth; ascent - descent scales to pixel_size, and the font's line gap comes on top.
  f.ascent = ascent * scale;
  f.line_height = (ascent - descent + gap) * scale;
  return f;
}

// Both start_baking() and draw_text() take their atlas key from here, so the size baked is the
// size looked up. A font size of 24 at scale 1.5 gives 36; the clamp bounds the atlas for extreme
// scales.
int pixel_size_of(const Text& text, float scale) {
  return std::clamp(static_cast<int>(std::lround(text.font_size * scale)), 4, kMaxPixelSize);
}

}  // namespace

// A glyph atlas of one font at one pixel size, on the GPU.
class GlUiRenderer::Font {
 public:
  // Creates and fills the texture, so it needs the GL context current on the calling thread.
  explicit Font(const BakedFont& baked)
      : width_(baked.width),
        height_(baked.height),
        ascent_(baked.ascent),
        line_height_(baked.line_height) {
    std::copy(std::begin(baked.chars), std::end(baked.chars), chars_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows of single bytes follow one another without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Reads only the first height_ rows of the square bitmap.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE,
                 baked.bitmap.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // The destructor deletes the texture, so a copy would delete the same one twice.
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font() { glDeleteTextures(1, &texture_); }

  // Maps a character to its place in the baked range; one outside it shows as '?'. For é, 233 - 32
  // = 201.
  static int index(char32_t c) {
    return c >= kFirstChar && c < kFirstChar + kCharCount ? static_cast<int>(c) - kFirstChar
                                                          : '?' - kFirstChar;
  }
  // Sums the same advances that stbtt_GetBakedQuad adds to the pen, so measured and drawn widths
  // agree for wrapping and alignment.
  float width(const std::u32string& line) const {
    float w = 0.0f;
    for (char32_t c : line) w += chars_[index(c)].xadvance;
    return w;
  }
  // Breaks each paragraph into lines no wider than `width` at spaces (a long word stays whole).
  std::vector<std::u32string> wrap(const std::u32string& text, float max_width) const {
    std::vector<std::u32string> lines;
    size_t start = 0;
    // The <= lets a text that ends in a newline produce a last empty line, and an empty text one
    // empty line.
    while (start <= text.size()) {
      size_t end = text.find(U'\n', start);
      if (end == std::u32string::npos) end = text.size();
      std::u32string line;
      for (size_t w = start; w < end;) {
        size_t space = text.find(U' ', w);
        // A space beyond this paragraph's end belongs to a later one.
        if (space == std::u32string::npos || space > end) space = end;
        const std::u32string word = text.substr(w, space - w);
        const std::u32string joined = line.empty() ? word : line + U' ' + word;
        // Greedy: a word joins the line while the result fits. The first word is taken without
        // measuring, so one wider than the limit gets a line to itself instead of looping or being
        // dropped.
        if (line.empty() || width(joined) <= max_width) {
          line = joined;
        } else {
          lines.push_back(line);
          line = word;
        }
        w = space + 1;
      }
      lines.push_back(line);
      start = end + 1;
    }
    return lines;
  }

  GLuint texture() const { return texture_; }
  int atlas_width() const { return width_; }
  int atlas_height() const { return height_; }
  const stbtt_bakedchar* chars() const { return chars_; }
  float ascent() const { return ascent_; }
  float line_height() const { return line_height_; }

 private:
  GLuint texture_ = 0;
  int width_ = 512;
  int height_ = 512;
  stbtt_bakedchar chars_[kCharCount];
  float ascent_ = 0.0f;
  float line_height_ = 0.0f;
};

GlUiRenderer::GlUiRenderer(GlRenderer& renderer)
    : renderer_(renderer),
      program_(std::make_unique<gl::Program>(kVertex, kFragment)),
      baking_(std::make_unique<Baking>()) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  // The vertex array records the attribute layout along with the buffer bound at that moment, so
  // both are bound before the attributes are described; flush() then only has to bind the vertex
  // array to draw.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  auto attribute = [](GLuint slot, GLint size, size_t offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 2, offsetof(Vertex, position));
  attribute(1, 2, offsetof(Vertex, uv));
  attribute(2, 4, offsetof(Vertex, colour));
  glBindVertexArray(0);
}

GlUiRenderer::~GlUiRenderer() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

// Both callbacks share ownership, so the UI stays alive while the renderer holds them, even if the
// caller drops the returned pointer.
std::shared_ptr<GlUiRenderer> GlUiRenderer::attach(GlRenderer& renderer) {
  auto ui = std::make_shared<GlUiRenderer>(renderer);
  renderer.ui_prepare = [ui](int width, int height) { ui->prepare(width, height); };
  renderer.ui_pass = [ui](int width, int height) { ui->draw(width, height); };
  return ui;
}

// Returns the atlas for a weight and size, baking it on the spot if it is not there, or null when
// the font file gave no data. During draw() it normally just looks up, since finish_baking() has
// run by then.
GlUiRenderer::Font* GlUiRenderer::font(bool bold, int pixel_size) {
  auto& slot = fonts_[{bold, pixel_size}];
  if (!slot) {
    const auto& ttf = font_file(bold);
    if (ttf.empty()) return nullptr;
    slot = std::make_unique<Font>(bake_font(ttf, pixel_size));
  }
  return slot.get();
}

// Atlases being baked on workers, under the same key of weight and pixel size as fonts_.
struct GlUiRenderer::Baking {
  std::map<std::pair<bool, int>, std::future<BakedFont>> fonts;
};

// Fills shown_ with what is visible, its final colour and its scale. It relies on screen_ being
// set, as placement depends on it; text_only lets prepare() skip what needs no font.
void GlUiRenderer::collect_shown(bool text_only) {
  shown_.clear();
  for (const UiDrawItem& item : UiSystem::get().draw_list()) {
    if (text_only && !component_cast<Text>(item.graphic)) continue;
    const GameObject& object = *item.graphic->game_object();
    glm::vec4 colour = item.graphic->colour;
    if (const auto* selectable = object.get_component<Selectable>())
      colour *= selectable->state_colour();
    // Fully transparent (a drag area over the whole screen, say): nothing to blend.
    if (colour.a <= 0.0f) continue;
    const auto placement = place(object, glm::vec2(screen_));
    shown_.push_back(
        {item.graphic, item.rect, colour, placement ? std::abs(placement->scale.y) : 1.0f});
  }
}

// Launches one bake for each font and size in shown_ that is neither ready nor already under way,
// so calling it again for the same texts starts nothing.
void GlUiRenderer::start_baking() {
  for (const Shown& s : shown_) {
    const auto* text = component_cast<Text>(s.graphic);
    if (!text || text->text.empty()) continue;
    const std::pair<bool, int> key{text->bold, pixel_size_of(*text, s.scale)};
    if (fonts_.count(key) || baking_->fonts.count(key) || font_file(key.first).empty()) continue;
    // The key is captured by value because the worker outlives this loop.
    baking_->fonts.emplace(key, std::async(std::launch::async, [key] {
                             return bake_font(font_file(key.first), key.second);
                           }));
  }
}

// get() waits for a bake still running, so afterwards each atlas started is ready. The textures
// are made here, not in the workers, which have no GL context.
void GlUiRenderer::finish_baking() {
  for (auto& [key, baked] : baking_->fonts) fonts_[key] = std::make_unique<Font>(baked.get());
  baking_->fonts.clear();
}

// Gives the workers a head start on a new scene's fonts; the later draw() waits only for what is
// left. It does nothing while the scene stays the same.
void GlUiRenderer::prepare(int width, int height) {
  const Scene* scene = &Engine::get().scene();
  if (scene == prepared_scene_) return;
  prepared_scene_ = scene;
  screen_ = {width, height};
  UiSystem::get().set_screen_size(glm::vec2(screen_));
  collect_shown(true);
  start_baking();
}

void GlUiRenderer::draw(int width, int height) {
  draw_calls_ = 0;
  screen_ = {width, height};
  UiSystem::get().set_screen_size(glm::vec2(screen_));
  glDisable(GL_DEPTH_TEST);
  // Shapes are wound both ways, quads counter-clockwise and radial fills clockwise, so culling
  // would drop one kind.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_SCISSOR_TEST);
  // clip_ mirrors the GL scissor state. Keeping last frame's value would make clip_to() return
  // early for an equal clip while the scissor test is off.
  clip_.reset();
  program_->use();
  program_->set("u_screen", glm::vec2(screen_));
  program_->set("u_texture", 0);
  glActiveTexture(GL_TEXTURE0);

  // Collected afresh, as texts and sizes may have changed since prepare(); whatever it did not
  // start is started now and waited for.
  collect_shown(false);
  start_baking();
  finish_baking();
  // List order is kept, so later items cover earlier ones; only neighbours that share texture,
  // mode and clip end up in one draw call.
  for (const Shown& s : shown_) {
    clip_to(clip_of(*s.graphic->game_object(), glm::vec2(screen_)));
    if (const auto* image = component_cast<Image>(s.graphic)) {
      draw_image(*image, s.rect, s.colour, s.scale);
    } else if (const auto* text = component_cast<Text>(s.graphic)) {
      draw_text(*text, s.rect, s.colour, s.scale);
    }
  }
  draw_focus();
  flush();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

// Only records the texture; flush() binds it. The flush comes before the change so that pending
// vertices are drawn with the texture they were made for.
void GlUiRenderer::use(GLuint texture, bool text) {
  if (texture == texture_ && text == text_mode_) return;
  flush();
  texture_ = texture;
  text_mode_ = text;
}

void GlUiRenderer::clip_to(const std::optional<Rect>& clip) {
  if (clip == clip_) return;
  flush();
  clip_ = clip;
  if (!clip) return glDisable(GL_SCISSOR_TEST);
  glEnable(GL_SCISSOR_TEST);
  // Rounded outwards to whole pixels so a partly covered edge is kept: 10.4 to 20.2 becomes 10 to
  // 21, a width of 11.
  const glm::ivec2 lo(glm::floor(clip->min)), hi(glm::ceil(clip->max()));
  glScissor(lo.x, lo.y, std::max(hi.x - lo.x, 0), std::max(hi.y - lo.y, 0));
}

// Draws the pending vertices with the current texture, mode and scissor, then empties the list.
// With nothing pending it costs no draw call.
void GlUiRenderer::flush() {
  if (vertices_.empty()) return;
  glBindTexture(GL_TEXTURE_2D, texture_);
  program_->set("u_text", text_mode_ ? 1 : 0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  vertices_.clear();
  ++draw_calls_;
}

// Two triangles sharing the diagonal from bottom left to top right. A negative uv size flips the
// texture, which draw_text() uses.
void GlUiRenderer::quad(const Rect& r, const Rect& uv, glm::vec4 colour) {
  const Vertex a{r.min, uv.min, colour};
  const Vertex b{{r.max().x, r.min.y}, {uv.max().x, uv.min.y}, colour};
  const Vertex c{r.max(), uv.max(), colour};
  const Vertex d{{r.min.x, r.max().y}, {uv.min.x, uv.max().y}, colour};
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

namespace {

constexpr int kCornerSegments = 8;
constexpr float kFocusRing = 5.0f;  // pixels at the reference resolution
constexpr float kFocusGap = 4.0f;
constexpr glm::vec4 kFocusColour{1.0f, 0.86f, 0.2f, 1.0f};

// The outline of a rounded rect, counter-clockwise from the bottom-right corner.
std::vector<glm::vec2> rounded_outline(const Rect& r, float radius) {
  // A radius over half the shorter side would make the corners overlap: for 100 by 40, a radius of
  // 30 becomes 20.
  radius = std::clamp(radius, 0.0f, std::min(r.size.x, r.size.y) * 0.5f);
  const glm::vec2 lo = r.min + radius, hi = r.max() - radius;
  const glm::vec2 centres[4] = {{hi.x, lo.y}, hi, {lo.x, hi.y}, lo};
  std::vector<glm::vec2> points;
  for (int corner = 0; corner < 4; ++corner) {
    for (int k = 0; k <= kCornerSegments; ++k) {
      // Corner 0 runs from -90 to 0 degrees, corner 1 from 0 to 90, and so on. Each gives 9
      // points, 36 in all whatever the radius; at radius 0 they coincide in the corners.
      const float a = glm::half_pi<float>() *
                      (static_cast<float>(corner) - 1.0f + static_cast<float>(k) / kCornerSegments);
      points.push_back(centres[corner] + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
  }
  return points;
}

}  // namespace

// With ring at zero it fills the rect as a fan around its centre; above zero it draws only a band
// of that width outside the rect.
void GlUiRenderer::rounded(const Rect& rect, float radius, glm::vec4 colour, float ring) {
  const auto uv_at = [&](glm::vec2 p) {
    return (p - rect.min) / glm::max(rect.size, glm::vec2(1e-6f));
  };
  if (ring <= 0.0f) {
    const std::vector<glm::vec2> edge = rounded_outline(rect, radius);
    const Vertex centre{rect.center(), {0.5f, 0.5f}, colour};
    for (size_t i = 0; i < edge.size(); ++i) {
      const glm::vec2 a = edge[i], b = edge[(i + 1) % edge.size()];
      vertices_.insert(vertices_.end(), {centre, {a, uv_at(a), colour}, {b, uv_at(b), colour}});
    }
    return;
  }
  const Rect outer{rect.min - ring, rect.size + 2.0f * ring};
  const std::vector<glm::vec2> in = rounded_outline(rect, radius);
  // Adding the ring to the radius keeps the corner centres of both outlines the same, so the band
  // is equally wide all round. Both have the same number of points, so they pair up by index.
  const std::vector<glm::vec2> out = rounded_outline(outer, radius + ring);
  for (size_t i = 0; i < in.size(); ++i) {
    const size_t j = (i + 1) % in.size();
    const Vertex a{in[i], {0, 0}, colour}, b{in[j], {0, 0}, colour};
    const Vertex c{out[j], {0, 0}, colour}, d{out[i], {0, 0}, colour};
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
  }
}

// Called after all the graphics so the ring lies on top, and before the last flush() that sends it
// out.
void GlUiRenderer::draw_focus() {
  const UiSystem& ui = UiSystem::get();
  const Selectable* focused = ui.focus_shown() ? ui.focused() : nullptr;
  if (!focused) return;
  const GameObject& object = *focused->game_object();
  const auto placement = place(object, glm::vec2(screen_));
  if (!placement) return;
  const float scale = std::abs(placement->scale.y);
  const auto* image = object.get_component<Image>();
  const float radius = image ? image->corner_radius * scale : 0.0f;
  const Rect r = screen_rect_of(object, glm::vec2(screen_));
  clip_to(clip_of(object, glm::vec2(screen_)));
  use(renderer_.texture_handle(nullptr), false);
  // At scale 2 the ring starts 8 pixels outside the element and is 10 wide; its radius grows by
  // the gap to stay parallel to the element's corners.
  const float gap = kFocusGap * scale;
  rounded({r.min - gap, r.size + 2.0f * gap}, radius + gap, kFocusColour, kFocusRing * scale);
}

void GlUiRenderer::draw_image(const Image& image, const Rect& rect, glm::vec4 colour, float scale) {
  std::shared_ptr<Texture> texture;
  if (!image.sprite.empty()) {
    texture = TextureLibrary::get().find(image.sprite);
    static std::set<std::string> reported;
    // The insert happens only for a missing texture and succeeds once per name, so the log gets
    // one warning instead of one a frame.
    if (!texture && reported.insert(image.sprite).second)
      warn("UI image '" + image.game_object()->name + "': no texture '" + image.sprite + "'");
  }
  use(renderer_.texture_handle(texture), false);
  const float fill = image.type == ImageType::filled ? image.fill_amount() : 1.0f;
  if (fill <= 0.0f) return;
  const float radius = image.corner_radius * scale;
  // Rounded corners suit a full image or a straight fill; a partial radial fill goes on to the fan
  // below, with square corners.
  if (radius > 0.0f && (fill >= 1.0f || image.fill_method != FillMethod::radial360)) {
    const bool across = fill >= 1.0f || image.fill_method == FillMethod::horizontal;
    const glm::vec2 part = across ? glm::vec2(fill, 1.0f) : glm::vec2(1.0f, fill);
    rounded({rect.min, rect.size * part}, radius, colour);
    return;
  }
  if (fill >= 1.0f || image.fill_method == FillMethod::horizontal) {
    // The texture is cut along with the rect, not squeezed: a fill of 0.25 on a bar 200 wide draws
    // 50 pixels with u from 0 to 0.25.
    quad({rect.min, {rect.size.x * fill, rect.size.y}}, {{0, 0}, {fill, 1}}, colour);
  } else if (image.fill_method == FillMethod::vertical) {
    quad({rect.min, {rect.size.x, rect.size.y * fill}}, {{0, 0}, {1, fill}}, colour);
  } else {
    // Clockwise from the top: a fan from the centre through the corners it passes.
    const glm::vec2 c = rect.center(), h = rect.size * 0.5f;
    const float end = fill * glm::two_pi<float>();
    // The angle from straight up to the top right corner, 45 degrees for a square; the other
    // corners follow by symmetry. On a square a fill of 0.5 gives the angles 0, 45, 135 and 180,
    // so three triangles.
    const float corner = std::atan2(h.x, h.y);
    std::vector<float> angles = {0.0f};
    for (float a : {corner, glm::pi<float>() - corner, glm::pi<float>() + corner,
                    glm::two_pi<float>() - corner})
      if (a < end) angles.push_back(a);
    angles.push_back(end);
    auto at = [&](float a) {
      const glm::vec2 dir(std::sin(a), std::cos(a));
      // The distance to the nearer of the side and the top or bottom along this direction. One the
      // ray runs parallel to counts as very far, which avoids dividing by zero.
      const float t = std::min(std::abs(dir.x) > 1e-6f ? h.x / std::abs(dir.x) : 1e9f,
                               std::abs(dir.y) > 1e-6f ? h.y / std::abs(dir.y) : 1e9f);
      const glm::vec2 p = c + dir * t;
      return Vertex{p, (p - rect.min) / glm::max(rect.size, glm::vec2(1e-6f)), colour};
    };
    const Vertex centre{c, {0.5f, 0.5f}, colour};
    for (size_t i = 0; i + 1 < angles.size(); ++i)
      vertices_.insert(vertices_.end(), {centre, at(angles[i]), at(angles[i + 1])});
  }
}

void GlUiRenderer::draw_text(const Text& text, const Rect& rect, glm::vec4 colour, float scale) {
  if (text.text.empty()) return;
  Font* f = font(text.bold, pixel_size_of(text, scale));
  if (!f) return;
  use(f->texture(), true);
  const std::vector<std::u32string> lines = f->wrap(decode_utf8(text.text), rect.size.x);
  // The alignment counts row by row, three to a row: 4 gives column 1 and row 1, the middle of the
  // rect.
  const int align = static_cast<int>(text.alignment);
  const int column = align % 3, row = align / 3;  // left/centre/right, upper/middle/lower
  const float block = f->line_height() * static_cast<float>(lines.size());
  // The top of the whole block of lines, y up: lower alignment stacks it on the rect's bottom
  // edge, and a block taller than the rect spills over.
  const float top = row == 0   ? rect.max().y
                    : row == 1 ? rect.center().y + block * 0.5f
                               : rect.min.y + block;
  // On a whole pixel, so that the first line's glyphs, baked at their drawn size, are not blurred
  // between rows.
  float baseline = std::round(top - f->ascent());
  for (const std::u32string& line : lines) {
    const float w = f->width(line);
    float x = std::round(column == 0   ? rect.min.x
                         : column == 1 ? rect.center().x - w * 0.5f
                                       : rect.max().x - w);
    float y = 0.0f;  // stb lays glyphs out with y down from the baseline
    for (char32_t c : line) {
      stbtt_aligned_quad q;
      stbtt_GetBakedQuad(f->chars(), f->atlas_width(), f->atlas_height(), Font::index(c), &x, &y,
                         &q, 1);
      // A glyph without area, such as a space, needs no quad; the call above has already moved the
      // pen.
      if (q.x1 <= q.x0) continue;
      // stb's y grows downwards, so q.y1 is the glyph's bottom edge and is subtracted from the
      // baseline. The uv starts at t1 with a negative height to match, which keeps the glyph
      // upright.
      quad({{q.x0, baseline - q.y1}, {q.x1 - q.x0, q.y1 - q.y0}},
           {{q.s0, q.t1}, {q.s1 - q.s0, q.t0 - q.t1}}, colour);
    }
    baseline -= f->line_height();
  }
}

}  // namespace engine
