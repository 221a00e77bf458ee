#pragma once
// A direction-arrow switch: the player bus passing it hides one set of
// arrows and shows another.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class for_arrows : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> arrow_on;
  std::vector<engine::Ref<engine::GameObject>> arrow_off;

  void on_trigger_enter(engine::Collider& other) override;
};
