#pragma once
// An object that belongs to the menu only: in any other scene it destroys itself.
#include "engine/core/component.h"

class DestroyCustom : public engine::Component {
 public:
  void update() override;
};
