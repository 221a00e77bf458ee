#pragma once
// A result panel's labels and reward. Each time the panel is shown it credits
// (level number) x 200 coins and fills its labels; on the win panel it also
// moves the mode on to its next level and unlocks that level when the one just
// won was the highest open one.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

class text_handles : public engine::Component {
 public:
  engine::Ref<engine::Text> coins;
  engine::Ref<engine::Text> time;
  engine::Ref<engine::Text> reward;
  engine::Ref<engine::Text> level_number;
  bool win_panel = false;
  // Level number sent with the placement events.
  static int old_level;
  int factor_ = 0;  // the level number: the mode's current level + 1

  void on_enable() override;

 private:
  void fill_time_label(int mode);
  static void unlock_next_level(int mode);
};
