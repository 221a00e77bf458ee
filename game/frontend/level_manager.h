#pragma once
// The level screen: shows which levels of the selected mode are open, done and
// next, and keeps the chosen level of each mode for the whole run.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class level_manager : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  static int current_level;  // city, and the level picked last in any mode
  static int current_level_snow;
  static int current_level_desert;
  static int current_level_parking;
  static int current_level_stunt;

  // The current-level static of a mode (0..4); nullptr for any other mode.
  static int* current_level_of(int mode);

  // Child positions of a level button.
  static constexpr int kDoneMark = 0;
  static constexpr int kLockMark = 1;
  static constexpr int kCurrentMark = 3;

  std::vector<ObjectRef> level_to_active;  // each mode's level list
  std::vector<ObjectRef> levels_enable;    // the selected mode's level buttons
  std::vector<ObjectRef> levels;
  std::vector<ObjectRef> levels_snow;
  std::vector<ObjectRef> levels_desert;
  std::vector<ObjectRef> levels_parking;
  std::vector<ObjectRef> levels_stunt;
  ObjectRef button_sound;  // restarted to play the click
  int level_number = 0;    // the selected mode's unlock value
  ObjectRef loading;       // the loading screen into the garage

  void load_level(int number);

  void on_enable() override;

 private:
  std::vector<ObjectRef>* buttons_of(int mode);
  void show_progress();
};
