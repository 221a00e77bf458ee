#pragma once
// Calls its bindings once, before its first frame, so scene data can start
// something by itself (a passenger setting off as soon as it appears).
#include "engine/core/component.h"
#include "engine/ui/ui_event.h"

namespace engine {

class StartEvents : public Component {
 public:
  UiEvent on_start;
  void start() override;
};

}  // namespace engine
