#pragma once
// Shows or hides another object when asked, so a button binding can open or
// close a panel without game code of its own.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class ActivateObject : public Component {
 public:
  Ref<GameObject> target;

  void activate();
  void deactivate();
};

}  // namespace engine
