/*
 * Collects presses from on-screen buttons into the driving actions. Each button keeps separate
 * flags for the pointer and for fingers, and tells the DriveControls above it only when the two
 * combined change. The controls then rebuild every driving action from all their buttons, so two
 * buttons with one action can overlap without one's release cancelling the other. Fingers are
 * polled each frame, while pointer presses arrive as events.
 */
#include "vehicle/drive_controls.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/reflect/registry.h"
#include "engine/store/settings.h"
#include "engine/ui/rect_transform.h"
#include "vehicle/restart.h"

namespace vehicle {
namespace {

DriveButton::ClickSoundRule& click_sound_rule() {
  static DriveButton::ClickSoundRule rule;
  return rule;
}

bool clicks_allowed() {
  const DriveButton::ClickSoundRule& rule = click_sound_rule();
  // With no rule installed, clicks play.
  return !rule || rule();
}

bool finger_on(const DriveButton& button) {
  const auto* rect = button.game_object()->get_component<engine::RectTransform>();
  if (!rect) return false;
  const engine::Rect area = rect->screen_rect();
  for (int i = 0; i < engine::Input::touch_count(); ++i) {
    const engine::Touch touch = engine::Input::get_touch(i);
    // A touch that has just ended can still be listed, and must not count as holding.
    if (touch.phase != engine::TouchPhase::ended && area.contains(touch.position)) return true;
  }
  return false;
}

}  // namespace

void DriveButton::set_click_sound_rule(ClickSoundRule rule) {
  click_sound_rule() = std::move(rule);
}

void DriveButton::pointer_down(const engine::PointerEvent& e) {
  Button::pointer_down(e);
  // The finger flag is passed through unchanged, so pointer events do not let go of a button a
  // finger holds.
  set_held(usable(), touched_);
}

void DriveButton::pointer_up(const engine::PointerEvent& e) {
  Button::pointer_up(e);
  set_held(false, touched_);
}

void DriveButton::on_disable() {
  Button::on_disable();
  set_held(false, false);
}

void DriveButton::set_touched(bool touched) {
  set_held(pointer_held_, touched);
}

void DriveButton::set_held(bool pointer, bool touch) {
  const bool was_held = held();
  pointer_held_ = pointer;
  touched_ = touch;
  // A tap seen both as pointer and as finger changes the combined state once, so it clicks once.
  if (held() == was_held) return;
  if (held() && clicks_allowed()) restart(click_sound.get());
  if (!game_object()) return;
  if (auto* controls = game_object()->get_component_in_parent<DriveControls>()) controls->refresh();
}

void DriveButton::describe(engine::TypeBuilder<DriveButton>& t) {
  describe_selectable(t);
  t.field<engine::UiEvent>("on_click", &DriveButton::on_click)
      .field("action", &DriveButton::action)
      .field("click_sound", &DriveButton::click_sound);
}

REGISTER_COMPONENT(DriveButton, "DriveButton") {
  DriveButton::describe(t);
}

void DriveControls::refresh() {
  std::array<bool, 8> held{};
  // While the controls are disabled the array stays all false, so every action is written as zero;
  // on_disable relies on this to let go.
  if (is_active_and_enabled())
    for (const DriveButton* b : game_object()->get_components_in_children<DriveButton>())
      if (b->is_active_and_enabled() && b->held()) held[static_cast<size_t>(b->action)] = true;
  auto on = [&](DriveAction a) { return held[static_cast<size_t>(a)] ? 1.0f : 0.0f; };
  using engine::Action;
  const auto screen = engine::InputSource::screen;
  engine::Input::set_action(Action::throttle, on(DriveAction::throttle), screen);
  engine::Input::set_action(Action::brake, on(DriveAction::brake), screen);
  // Left and right held together cancel to 0.
  engine::Input::set_action(Action::steer,
                            on(DriveAction::steer_right) - on(DriveAction::steer_left), screen);
  engine::Input::set_action(Action::handbrake, on(DriveAction::handbrake), screen);
  engine::Input::set_action(Action::horn, on(DriveAction::horn), screen);
  engine::Input::set_action(Action::camera, on(DriveAction::camera), screen);
}

bool DriveControls::driving_buttons_wanted() const {
  const std::string mode = engine::settings().get_text("touch_controls", "auto");
  if (mode == "always") return true;
  if (mode == "never") return false;
  // Any text other than the two above behaves as "auto".
  return engine::Input::last_device() == engine::InputDevice::touch;
}

void DriveControls::update() {
  const bool wanted = driving_buttons_wanted();
  const bool touches = engine::Input::touch_count() > 0;
  // One more pass runs after the last finger lifts, or its button would stay held.
  const bool fingers_changed = touches || touches_seen_;
  touches_seen_ = touches;
  // shown_ starts empty and equals neither answer, so the first update goes through.
  if (!fingers_changed && shown_ == wanted) return;  // nothing on screen changes
  shown_ = wanted;
  // Hidden buttons must be in this list too, or they could not be shown again.
  for (DriveButton* b : game_object()->get_components_in_children<DriveButton>(true)) {
    if (b->action != DriveAction::none && b->game_object()->active_self() != wanted)
      b->game_object()->set_active(wanted);
    // Done after showing or hiding, so usable() is asked about the new state.
    b->set_touched(b->usable() && finger_on(*b));
  }
}

void DriveControls::on_disable() {
  refresh();
}

REGISTER_COMPONENT(DriveControls, "DriveControls") {}

}  // namespace vehicle
