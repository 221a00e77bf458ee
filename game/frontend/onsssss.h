#pragma once
// Swaps what a loading panel shows 5 s (scaled) after each activation: m comes
// up, m2 and mm go.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class onsssss : public engine::Component {
 public:
  engine::Ref<engine::GameObject> m;
  engine::Ref<engine::GameObject> mm;
  engine::Ref<engine::GameObject> m2;

  void on_enable() override;
  void a();
};
