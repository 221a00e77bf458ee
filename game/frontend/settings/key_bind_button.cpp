/*
 * Runs a small state machine on a button: listen() starts the wait, update() polls the input while
 * listening_ holds, and a taken key, Escape or disabling ends it. The bindings object decides
 * whether a key is free, and the label is rebuilt from it afterwards, so a refused key brings the
 * old text back.
 */
#include "game/frontend/settings/key_bind_button.h"

#include "engine/core/log.h"
#include "engine/input/bindings.h"
#include "engine/input/input.h"
#include "engine/reflect/registry.h"
#include "engine/store/settings.h"
#include "engine/time/clock.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

std::string keys_text(const std::vector<engine::Key>& keys) {
  std::string text;
  // The separator goes only between names: A and B read "A / B", and an empty list reads "-".
  for (engine::Key key : keys) text += (text.empty() ? "" : " / ") + std::string(key_name(key));
  return text.empty() ? "-" : text;
}

}  // namespace

void KeyBindButton::listen() {
  // update() dereferences this same lookup without a test, so an unknown name must be stopped
  // here.
  if (!engine::control_from_name(control)) {
    engine::log_error("key binding: no control named '" + control + "'");
    return;
  }
  listening_ = true;
  listen_frame_ = engine::Time::frame_count();
  key_at_listen_ = engine::Input::key_pressed();
  button_at_listen_ = engine::Input::pad_button_pressed();
  engine::UiSystem::get().capture_keys_next_frame();
  if (engine::Text* text = label.get()) text->text = pad ? "Press a button" : "Press a key";
  // The status line is shared, so this also clears a message left by another button.
  say("");
}

void KeyBindButton::on_enable() {
  refresh();
}

void KeyBindButton::on_disable() {
  // Otherwise a panel closed in mid-wait would come back still listening.
  listening_ = false;
}

void KeyBindButton::update() {
  if (!listening_) return;
  // Not the Enter or A that pressed this button.
  if (engine::Time::frame_count() == listen_frame_ &&
      engine::Input::key_pressed() == key_at_listen_ &&
      engine::Input::pad_button_pressed() == button_at_listen_) {
    // Capture is requested for one frame at a time, so this early return has to renew it too.
    engine::UiSystem::get().capture_keys_next_frame();
    return;
  }
  // Tested before any binding and in both modes, so an Escape press ends the wait instead of
  // becoming the control's key.
  if (engine::Input::get_key_down(engine::Key::escape)) {
    listening_ = false;
    return refresh();
  }
  const engine::Control own = *engine::control_from_name(control);
  if (pad) {
    if (const auto button = engine::Input::pad_button_pressed())
      finish(engine::bindings().bind_pad(own, *button), pad_button_name(*button));
  } else if (const auto key = engine::Input::key_pressed()) {
    finish(engine::bindings().bind_key(own, *key), key_name(*key));
  }
  // finish() clears listening_, so the capture is renewed only while the wait goes on.
  if (listening_) engine::UiSystem::get().capture_keys_next_frame();
}

void KeyBindButton::finish(std::optional<engine::Control> holder, std::string_view taken) {
  // A holder means the bind was refused, so only the message changes; without one the new bindings
  // are saved. The wait ends either way.
  if (holder)
    say(std::string(taken) + " is already " + std::string(control_name(*holder)));
  else
    engine::bindings().save(engine::settings());
  listening_ = false;
  refresh();
}

void KeyBindButton::say(const std::string& message) const {
  if (engine::Text* text = status.get()) text->text = message;
}

void KeyBindButton::refresh() const {
  engine::Text* text = label.get();
  const auto own = engine::control_from_name(control);
  if (!text || !own) return;
  if (!pad) {
    text->text = keys_text(engine::bindings().keys(*own));
    return;
  }
  const auto button = engine::bindings().pad(*own);
  text->text = button ? std::string(pad_button_name(*button)) : "-";
}

REGISTER_COMPONENT(KeyBindButton, "KeyBindButton") {
  t.field("control", &KeyBindButton::control)
      .field("pad", &KeyBindButton::pad)
      .field("label", &KeyBindButton::label)
      .field("status", &KeyBindButton::status);
  t.method("listen", &KeyBindButton::listen);
}
