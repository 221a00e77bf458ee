#pragma once
// The root of a UI tree. It covers the whole screen and scales its elements
// so that a layout made for the reference resolution fits any screen. By
// default (expand) the whole reference area stays on screen: the scale is the
// smaller of the width and height ratios, so a wider or taller screen only
// adds room between edge-anchored elements. In blend mode the scale follows
// the width (match 0), the height (match 1) or a blend of the two in log
// space. A RectTransform on the canvas object is ignored. Canvases nested in another
// canvas are laid out like plain elements and drawn with their root canvas.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/field_codec.h"

namespace engine {

enum class ScreenMatch { expand, blend };

template <>
struct EnumNames<ScreenMatch> {
  static constexpr std::array<std::string_view, 2> names{"expand", "blend"};
};

class Canvas final : public Component {
 public:
  glm::vec2 reference_resolution{1280.0f, 720.0f};
  ScreenMatch screen_match = ScreenMatch::expand;
  float match_width_or_height = 0.0f;  // 0..1, in blend mode
  int sort_order = 0;                  // higher draws on top and is hit first

  // Screen pixels per reference unit.
  float scale_factor(glm::vec2 screen_size) const;
  // True when no ancestor carries a canvas.
  bool is_root() const;

  Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() override;
  // Every canvas in existence, in any scene: the UI looks for what to draw only under their roots.
  static const std::vector<const Canvas*>& all();
};

}  // namespace engine
