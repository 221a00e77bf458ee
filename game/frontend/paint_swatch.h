#pragma once
// A paint button's sample: shows the paint as it looks on the bus being shown
// in the garage, since every bus has paints of its own.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class Bus_selection;

class paint_swatch : public engine::Component {
 public:
  engine::Ref<Bus_selection> garage;
  int paint = 0;  // the paint number its button passes

  void update() override;
};
