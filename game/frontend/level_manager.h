#pragma once
// The level screen: the chosen level of each mode, kept for the whole run.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class level_manager : public engine::Component {
 public:
  static int current_level;  // city, and the level picked last in any mode
  static int current_level_snow;
  static int current_level_desert;
  static int current_level_parking;
  static int current_level_stunt;

  // The current-level static of a mode (0..4); nullptr for any other mode.
  static int* current_level_of(int mode);

  engine::Ref<engine::GameObject> loading;       // the loading screen into the garage
  engine::Ref<engine::GameObject> button_sound;  // restarted to play the click

  void load_level(int number);
};
