#include "game/frontend/level_manager.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "game/frontend/mode_selection.h"
#include "game/level/text_handles.h"

int level_manager::current_level = 0;
int level_manager::current_level_snow = 0;
int level_manager::current_level_desert = 0;
int level_manager::current_level_parking = 0;
int level_manager::current_level_stunt = 0;

int* level_manager::current_level_of(int mode) {
  switch (mode) {
    case 0:
      return &current_level;
    case 1:
      return &current_level_snow;
    case 2:
      return &current_level_desert;
    case 3:
      return &current_level_parking;
    case 4:
      return &current_level_stunt;
    default:
      return nullptr;
  }
}

void level_manager::load_level(int number) {
  current_level = number;
  if (auto* screen = loading.get()) screen->set_active(true);
  if (auto* click = button_sound.get()) {
    click->set_active(false);
    click->set_active(true);
  }
  if (int* mode_level = current_level_of(mode_selection::selected_mode())) {
    *mode_level = number;
    text_handles::old_level = number;
  }
}

REGISTER_COMPONENT(level_manager, "level_manager") {
  t.field("loading", &level_manager::loading);
  t.field("button_sound", &level_manager::button_sound);
  t.method("load_level", &level_manager::load_level);
  t.static_field("current_level", &level_manager::current_level);
  t.static_field("current_level_snow", &level_manager::current_level_snow);
  t.static_field("current_level_desert", &level_manager::current_level_desert);
  t.static_field("current_level_parking", &level_manager::current_level_parking);
  t.static_field("current_level_stunt", &level_manager::current_level_stunt);
}
