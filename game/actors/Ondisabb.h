#pragma once
// Shows another object whenever its own object is activated.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class Ondisabb : public engine::Component {
 public:
  engine::Ref<engine::GameObject> P;

  void on_enable() override;
};
