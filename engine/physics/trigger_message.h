#pragma once
// On a trigger: when a collider whose object carries `tag` enters, calls the
// method named `on_enter` on every component of that object and its children
// that has one (a bus opening its doors at a stop), without knowing their types.
#include <string>

#include "engine/core/component.h"

namespace engine {

class TriggerMessage : public Component {
 public:
  std::string tag = "Player";
  std::string on_enter;

  void on_trigger_enter(Collider& other) override;
};

}  // namespace engine
