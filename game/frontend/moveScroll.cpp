/*
 * Animates a scroll view after each activation. The swing routine waits, moves the view to
 * position 1, waits again and then moves it to the place worked out from the stored level. Both
 * moves go through scroll_to, which tweens from wherever the view stands at that moment.
 */
#include "game/frontend/moveScroll.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/ui/scroll_rect.h"
#include "game/core/progress_keys.h"
#include "tween/tween_service.h"

namespace {

constexpr double kFirstPause = 0.2;
constexpr double kSecondPause = 1.2;
constexpr float kScrollSeconds = 1.0f;

}  // namespace

void moveScroll::on_enable() {
  start_routine("swing");
  // Read after the routine is started, yet in time: swing uses level_index only after both waits.
  level_index = game::read_pref(playerpref);
}

engine::Routine moveScroll::swing() {
  co_await engine::wait_realtime(kFirstPause);
  scroll_to(1.0f);
  co_await engine::wait_realtime(kSecondPause);
  move_to_level();
}

void moveScroll::move_to_level() {
  // Levels count from 1 here: with a factor of 0.1, level 1 gives 0 and level 4 gives 0.3. Nothing
  // is clamped.
  value = factor * static_cast<float>(level_index - 1);
  scroll_to(value);
}

void moveScroll::scroll_to(float target) {
  engine::ScrollRect* scroll = my_scrol.get();
  if (!scroll) return;
  engine::Ref<engine::ScrollRect> view(scroll);
  tween::TweenService::get().value(scroll->game_object(), scroll->horizontal_normalized_position(),
                                   target, kScrollSeconds, [view](float x) {
                                     // Looked up again at each step, so a reference that has
                                     // become null skips the step.
                                     if (auto* s = view.get())
                                       s->set_horizontal_normalized_position(x);
                                   });
}

REGISTER_COMPONENT(moveScroll, "moveScroll") {
  t.field("my_scrol", &moveScroll::my_scrol)
      .field("value", &moveScroll::value)
      .field("factor", &moveScroll::factor)
      .field("level_index", &moveScroll::level_index)
      .field("playerpref", &moveScroll::playerpref);
  t.method("move_to_level", &moveScroll::move_to_level);
  t.routine("swing", &moveScroll::swing);
}
