#include "game/frontend/mode_selection.h"

#include <iterator>

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "game/ads/CustomAnalytics.h"
#include "game/core/progress_keys.h"

std::shared_ptr<mode_selection> mode_selection::instance;

namespace {

// Lock i goes once mode i's unlock value is above its threshold.
constexpr int kLockThresholds[] = {8, 8, 8, 13};

}  // namespace

void mode_selection::on_enable() {
  instance = std::static_pointer_cast<mode_selection>(shared_from_this());
  for (int mode = 0; mode < static_cast<int>(std::size(kLockThresholds)); ++mode) {
    if (game::read_pref(game::unlock_key(mode)) <= kLockThresholds[mode]) continue;
    if (static_cast<size_t>(mode) >= locks.size()) return;  // the scene lacks the lock
    if (auto* lock = locks[static_cast<size_t>(mode)].get()) lock->set_active(false);
  }
}

int mode_selection::opening_value(int mode) {
  if (mode <= 0 || mode > static_cast<int>(std::size(kLockThresholds))) return 0;
  return kLockThresholds[mode - 1] + 1;
}

// The screen a mode was picked on is the selection, even when it never showed.
void mode_selection::mode_index(int index_) {
  CustomAnalytics::logDesignEvent("mode_selected" + std::to_string(index_));
  mode_number = index_;
  instance = std::static_pointer_cast<mode_selection>(shared_from_this());
}

int mode_selection::selected_mode() {
  return instance ? instance->mode_number : 0;
}

REGISTER_COMPONENT(mode_selection, "mode_selection") {
  t.field("mode_number", &mode_selection::mode_number).field("locks", &mode_selection::locks);
  t.method("mode_index", &mode_selection::mode_index);
  t.instance_field("instance", &mode_selection::instance);
}
