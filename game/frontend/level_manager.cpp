/*
 * Opening the screen takes the selected mode, shows that mode's list, reads its unlock value and
 * marks its buttons. Pressing a level runs load_level, which records the choice in statics that
 * outlive this component and turns the loading screen on. The mode number ties it together: it
 * indexes level_to_active and picks both the button list and the static.
 */
#include "game/frontend/level_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"
#include "engine/ui/selectable.h"
#include "game/core/progress_keys.h"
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

// Uses the same mode numbers as current_level_of. A mode added to only one of the two would either
// show no progress or not have its choice kept.
std::vector<level_manager::ObjectRef>* level_manager::buttons_of(int mode) {
  switch (mode) {
    case 0:
      return &levels;
    case 1:
      return &levels_snow;
    case 2:
      return &levels_desert;
    case 3:
      return &levels_parking;
    case 4:
      return &levels_stunt;
    default:
      return nullptr;
  }
}

namespace {

void set_child_active(engine::GameObject& button, int child, bool active) {
  const auto& children = button.transform().children();
  // A button with too few children simply lacks that mark; without the check the index would run
  // past the list.
  if (child < static_cast<int>(children.size()))
    children[static_cast<size_t>(child)]->game_object().set_active(active);
}

// Removing the lock mark alone would not make the button respond, so both are changed together.
void open_button(engine::GameObject& button) {
  set_child_active(button, level_manager::kLockMark, false);
  if (auto* selectable = button.get_component<engine::Selectable>())
    selectable->interactable = true;
}

}  // namespace

void level_manager::on_enable() {
  engine::Time::set_time_scale(1.0f);
  const int mode = mode_selection::selected_mode();
  if (mode >= 0 && mode < static_cast<int>(level_to_active.size()))
    if (auto* list = level_to_active[static_cast<size_t>(mode)].get()) list->set_active(true);
  // For an unknown mode both fields keep the values they already hold, and show_progress works
  // from those.
  if (std::vector<ObjectRef>* buttons = buttons_of(mode)) {
    level_number = game::read_pref(game::unlock_key(mode));
    levels_enable = *buttons;
  }
  show_progress();
}

// Levels up to the unlock value are open, those below it done, the one at it
// next. Once every level is won the value is one past the last button: then
// every button is open and done and none is marked next.
void level_manager::show_progress() {
  // With 10 buttons and a value of 3, buttons 0 to 3 open, 0 to 2 are marked done and 3 is marked
  // next. With 10, the first loop stops at 9 and the last test fails. Buttons beyond the value are
  // not touched, so their lock must already be set in the scene.
  const int count = static_cast<int>(levels_enable.size());
  auto button = [&](int i) { return levels_enable[static_cast<size_t>(i)].get(); };
  for (int i = 0; i <= std::min(level_number, count - 1); ++i)
    if (auto* b = button(i)) open_button(*b);
  for (int i = 0; i < std::min(level_number, count); ++i)
    if (auto* b = button(i)) set_child_active(*b, kDoneMark, true);
  if (level_number >= 0 && level_number < count)
    if (auto* b = button(level_number)) set_child_active(*b, kCurrentMark, true);
}

void level_manager::load_level(int number) {
  // Written for any mode, then again through the mode's own static: level 7 in mode 2 sets both
  // current_level and current_level_desert to 7. With an unknown mode only this one changes.
  current_level = number;
  if (auto* screen = loading.get()) screen->set_active(true);
  if (auto* click = button_sound.get()) {
    // Switching on an object that is already active would change nothing, so it goes off first.
    click->set_active(false);
    click->set_active(true);
  }
  if (int* mode_level = current_level_of(mode_selection::selected_mode())) {
    *mode_level = number;
    text_handles::old_level = number;
  }
}

REGISTER_COMPONENT(level_manager, "level_manager") {
  t.field("level_to_active", &level_manager::level_to_active)
      .field("levels_enable", &level_manager::levels_enable)
      .field("levels", &level_manager::levels)
      .field("levels_snow", &level_manager::levels_snow)
      .field("levels_desert", &level_manager::levels_desert)
      .field("levels_parking", &level_manager::levels_parking)
      .field("levels_stunt", &level_manager::levels_stunt)
      .field("button_sound", &level_manager::button_sound)
      .field("level_number", &level_manager::level_number)
      .field("loading", &level_manager::loading);
  t.method("load_level", &level_manager::load_level);
  t.static_field("current_level", &level_manager::current_level);
  t.static_field("current_level_snow", &level_manager::current_level_snow);
  t.static_field("current_level_desert", &level_manager::current_level_desert);
  t.static_field("current_level_parking", &level_manager::current_level_parking);
  t.static_field("current_level_stunt", &level_manager::current_level_stunt);
}
