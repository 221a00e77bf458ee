#pragma once
// On a second music slider: keeps it showing the music value of the sound
// settings while they exist.
#include "engine/core/component.h"

class bg_sound : public engine::Component {
 public:
  void update() override;
};
