#pragma once
// Presets a level list's scroll bar from the stored "levels" value.
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Scrollbar;
}

class ScrollChecker : public engine::Component {
 public:
  static std::shared_ptr<ScrollChecker> instance;
  engine::Ref<engine::Scrollbar> rect;

  // A listener for a scroll view's change; it only logs the position.
  void ListenerMethod(glm::vec2 value);

  void start() override;
};
