#pragma once
// An axis-aligned rectangle in screen pixels. UI screen space has its origin
// at the bottom-left corner of the window with y growing upwards, the same as
// pointer positions in engine/input (the window backend flips SDL's y).
#include <glm/glm.hpp>

namespace engine {

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  // Half-open, so two rects that share an edge never both contain a point on it.
  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
  }
  // True when the two share area; touching edges do not count.
  bool overlaps(const Rect& other) const {
    return min.x < other.max().x && other.min.x < max().x && min.y < other.max().y &&
           other.min.y < max().y;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
