#pragma once
// Switches to another scene of the build list a while after it starts (splash screens).
#include "engine/core/component.h"

namespace engine {

class LoadSceneAfter : public Component {
 public:
  int build_index = 1;
  float seconds = 1.5f;

  void start() override;
  void load_now();
};

}  // namespace engine
