#pragma once
// A crash trigger: anything that touches it fails the level at once.
#include "engine/core/component.h"

class Buscollider : public engine::Component {
 public:
  void on_trigger_enter(engine::Collider& other) override;
};
