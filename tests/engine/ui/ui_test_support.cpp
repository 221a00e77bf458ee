/*
 * Puts the recording component in the type registry and builds UI objects in the current scene.
 * Bindings find its methods by the strings registered here, so the names in a test's data must
 * match them.
 */
#include "ui_test_support.h"

#include "engine/reflect/registry.h"

namespace engine::test {

REGISTER_COMPONENT(UiTestTarget, "UiTestTarget") {
  t.method("level_pause", &UiTestTarget::level_pause)
      .method("mode_index", &UiTestTarget::mode_index)
      .method("set_volume", &UiTestTarget::set_volume)
      .method("set_flag", &UiTestTarget::set_flag)
      .method("set_label", &UiTestTarget::set_label);
}

Canvas& make_canvas(const std::string& name, int sort_order) {
  // Made in the current scene, so a test must call Engine::reset() before this and not after.
  GameObject& object = Engine::get().scene().create_object(name);
  Canvas& canvas = object.add_component<Canvas>();
  canvas.sort_order = sort_order;
  return canvas;
}

GameObject& make_element(GameObject& parent, const std::string& name, const RectLayout& layout) {
  return create_ui_element(parent, name, layout);
}

Image& make_image(GameObject& parent, const std::string& name, const RectLayout& layout) {
  return make_element(parent, name, layout).add_component<Image>();
}

}  // namespace engine::test
