#pragma once
// Something the UI draws: a colour, and whether the pointer can hit it. Only
// graphics are hit by the pointer; the hit then goes to the nearest element
// on the way up that takes the event (a button, a slider, a drag area).
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/rect.h"

namespace engine {

class Graphic : public Component {
 public:
  glm::vec4 colour{1.0f};
  bool raycast_target = true;

  // Where it is drawn at the UI system's screen size; empty when under no canvas.
  Rect screen_rect() const;

 protected:
  template <class T>
  static void describe_graphic(TypeBuilder<T>& t) {
    t.template field<glm::vec4>("colour", &T::colour);
    t.template field<bool>("raycast_target", &T::raycast_target);
  }
};

}  // namespace engine
