/*
 * Pays out and labels a result panel each time it is enabled, working from the selected mode's
 * current level. The order matters: coins are credited before the balance is read back for its
 * label, and the level number is taken before unlock_next_level moves the mode's current level on.
 * Since every enabling runs the whole sequence, showing the panel twice pays twice.
 */
#include "game/level/text_handles.h"

#include <string>

#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "engine/ui/text.h"
#include "game/core/progress_keys.h"
#include "game/frontend/level_manager.h"
#include "game/frontend/mode_selection.h"
#include "game/level/TimeController.h"

int text_handles::old_level = 0;

namespace {

constexpr int kCoinsPerLevel = 200;
constexpr int kLastTimedMode = 2;  // parking and stunt levels run without a countdown

void set_label(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (auto* l = label.get()) l->set_text(text);
}

std::string spaced(int value) {
  return " " + std::to_string(value);
}

}  // namespace

void text_handles::on_enable() {
  const int mode = mode_selection::selected_mode();
  const int* current = level_manager::current_level_of(mode);
  if (!current) return;  // no such mode: nothing was played, nothing to credit
  // Levels are stored from 0 and shown from 1: a current level of 4 gives factor 5, a reward of
  // 1000 coins and the label " 5".
  factor_ = *current + 1;
  game::add_to_pref(game::kCoinsKey, factor_ * kCoinsPerLevel);
  set_label(reward, spaced(factor_ * kCoinsPerLevel));
  set_label(coins, spaced(game::read_pref(game::kCoinsKey)));
  set_label(level_number, spaced(factor_));
  fill_time_label(mode);
  if (win_panel) unlock_next_level(mode);
}

void text_handles::fill_time_label(int mode) {
  if (mode > kLastTimedMode) return set_label(time, "FREE");
  const auto& timer = TimeController::instance;
  // With no living timer the label keeps the text it had.
  if (!timer || !timer->alive()) return;
  if (auto* countdown = timer->timeTM.get()) set_label(time, " " + countdown->text);
}

void text_handles::unlock_next_level(int mode) {
  // Dereferenced without a check because on_enable has already returned for a mode that has no
  // current level.
  int* current = level_manager::current_level_of(mode);
  const std::string key = game::unlock_key(mode);
  const int reached = *current;
  const int unlocked = game::read_pref(key);
  // With 3 stored as unlocked, finishing level index 1 leaves the 3 alone, while finishing index 3
  // stores 4. The current level moves on by one in both cases.
  if (reached < unlocked) {
    engine::log_line("no need to unlock next level");
  } else {
    engine::log_line("new level unlocked");
    old_level = reached;
    game::write_pref(key, unlocked + 1);
  }
  *current = reached + 1;
}

REGISTER_COMPONENT(text_handles, "text_handles") {
  t.field("coins", &text_handles::coins)
      .field("time", &text_handles::time)
      .field("reward", &text_handles::reward)
      .field("level_number", &text_handles::level_number)
      .field("win_panel", &text_handles::win_panel)
      .field("factor_", &text_handles::factor_);
  t.static_field("old_level", &text_handles::old_level);
}
