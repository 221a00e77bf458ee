#pragma once
// The opening swing of a level list: out to the far end, then back to the
// level the player is at, so the player sees how long the list is.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class ScrollRect;
}

class moveScroll : public engine::Component {
 public:
  engine::Ref<engine::ScrollRect> my_scrol;
  float value = 0.0f;      // the last target of move_to_level
  float factor = 0.0f;     // change of the scroll position from one level to the next
  int level_index = 0;     // the level to scroll to
  std::string playerpref;  // the store key level_index is read from

  void move_to_level();

  void on_enable() override;
  engine::Routine swing();

 private:
  void scroll_to(float target);
};
