/*
 * Once at start, turns the stored level value into one of four fixed bar positions. The listener
 * is separate and changes nothing.
 */
#include "game/frontend/ScrollChecker.h"

#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "game/core/progress_keys.h"

std::shared_ptr<ScrollChecker> ScrollChecker::instance;

namespace {

struct Preset {
  int up_to;  // stored value, inclusive
  float position;
};
// Must stay in ascending order, as the first entry not below the stored value wins: 7 passes over
// 5 and takes 0.3266002. Above 20 none matches and the bar keeps its value.
constexpr Preset kPresets[] = {{5, 0.0f}, {10, 0.3266002f}, {15, 0.6669168f}, {20, 0.9964239f}};

}  // namespace

void ScrollChecker::start() {
  instance = std::static_pointer_cast<ScrollChecker>(shared_from_this());
  // Replaces whatever was set in the field with the bar on this same object.
  rect.reset(game_object()->get_component<engine::Scrollbar>());
  engine::Scrollbar* bar = rect.get();
  if (!bar) return;
  const int stored = game::read_pref(game::kLevelsKey);
  for (const Preset& preset : kPresets) {
    if (stored > preset.up_to) continue;
    bar->set_value(preset.position);
    return;
  }
}

void ScrollChecker::ListenerMethod(glm::vec2 value) {
  std::ostringstream line;
  line << "ListenerMethod: (" << value.x << ", " << value.y << ")";
  engine::log_line(line.str());
}

REGISTER_COMPONENT(ScrollChecker, "ScrollChecker") {
  t.field("rect", &ScrollChecker::rect);
  t.instance_field("instance", &ScrollChecker::instance);
}
