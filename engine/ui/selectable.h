#pragma once
// Base of the elements the player operates (buttons, sliders, scroll bars):
// whether they can be used, and the look of their current state. The
// renderer tints the graphic on the same object by state_colour().
#include <glm/glm.hpp>

#include "engine/reflect/type_registry.h"
#include "engine/ui/pointer_target.h"

namespace engine {

enum class SelectionState { normal, hovered, pressed, disabled };

class Selectable : public PointerTarget {
 public:
  bool interactable = true;
  // Takes the keyboard and gamepad focus; the first shown with default_focus takes it first.
  bool navigable = true;
  bool default_focus = false;
  glm::vec4 normal_colour{1.0f};
  glm::vec4 hovered_colour{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 pressed_colour{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabled_colour{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable, enabled and on an active object.
  bool usable() const { return interactable && is_active_and_enabled(); }
  SelectionState state() const;
  glm::vec4 state_colour() const;

  bool takes_press() const override { return true; }
  void pointer_enter(const PointerEvent&) override { hovered_ = true; }
  void pointer_exit(const PointerEvent&) override { hovered_ = false; }
  void pointer_down(const PointerEvent&) override { held_ = true; }
  void pointer_up(const PointerEvent&) override { held_ = false; }
  void on_disable() override { hovered_ = held_ = false; }

 protected:
  template <class T>
  static void describe_selectable(TypeBuilder<T>& t) {
    t.template field<bool>("interactable", &T::interactable);
    t.template field<bool>("navigable", &T::navigable);
    t.template field<bool>("default_focus", &T::default_focus);
    t.template field<glm::vec4>("normal_colour", &T::normal_colour);
    t.template field<glm::vec4>("hovered_colour", &T::hovered_colour);
    t.template field<glm::vec4>("pressed_colour", &T::pressed_colour);
    t.template field<glm::vec4>("disabled_colour", &T::disabled_colour);
  }

 private:
  bool hovered_ = false;
  bool held_ = false;
};

}  // namespace engine
