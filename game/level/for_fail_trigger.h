#pragma once
// Turns every fail zone of the level into a trigger, so the bus drives into
// it (and its trigger handler sees it) instead of bouncing off.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class for_fail_trigger : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> fail_object;

  void on_enable() override;
};
