#pragma once
// Builders for UI trees and a registered component for buttons to call.
#include <map>
#include <string>
#include <vector>

#include "engine/frame/engine.h"
#include "engine/reflect/field_codec.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine::test {

// Records every call made to it by name.
class UiTestTarget : public Component {
 public:
  std::vector<std::string> calls;
  int last_int = -1;
  float last_float = -1.0f;
  bool last_bool = false;
  std::string last_text;

  void level_pause() { calls.push_back("level_pause"); }
  void mode_index(int i) {
    calls.push_back("mode_index");
    last_int = i;
  }
  void set_volume(float v) {
    calls.push_back("set_volume");
    last_float = v;
  }
  void set_flag(bool b) {
    calls.push_back("set_flag");
    last_bool = b;
  }
  void set_label(std::string s) {
    calls.push_back("set_label");
    last_text = std::move(s);
  }
};

// Ids of the objects a test's scene data may name.
class MapContext : public LoadContext {
 public:
  std::map<std::string, GameObject*, std::less<>> ids;
  GameObject& object(std::string_view id) override {
    auto it = ids.find(id);
    if (it == ids.end()) fail("no object with id '" + std::string(id) + "'");
    return *it->second;
  }
};

Canvas& make_canvas(const std::string& name = "Canvas", int sort_order = 0);

// A child with a RectTransform laid out by layout.
GameObject& make_element(GameObject& parent, const std::string& name, const RectLayout& layout);
// The same carrying an Image (a raycast target).
Image& make_image(GameObject& parent, const std::string& name, const RectLayout& layout);

// Fills the whole parent.
inline RectLayout stretched() {
  return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
}
// A box of the given size whose bottom-left corner sits at `corner` from the parent's bottom-left.
inline RectLayout box(glm::vec2 corner, glm::vec2 size) {
  return {{0, 0}, {0, 0}, {0, 0}, corner, size};
}

}  // namespace engine::test
