#pragma once
// The garage: which bus the player takes into the level.
#include "engine/core/component.h"

class Bus_selection : public engine::Component {
 public:
  // Index of the selected bus, in garage order; bus 0 is always owned.
  static int counter;
};
