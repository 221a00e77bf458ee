#pragma once
// The result panel's labels and rewards.
#include "engine/core/component.h"

class text_handles : public engine::Component {
 public:
  // Level number sent with the placement events.
  static int old_level;
};
