#include "game/frontend/settings/key_bind_button.h"

#include "engine/core/log.h"
#include "engine/input/bindings.h"
#include "engine/input/input.h"
#include "engine/reflect/registry.h"
#include "engine/store/settings.h"
#include "engine/ui/text.h"

namespace {

std::string keys_text(const std::vector<engine::Key>& keys) {
  std::string text;
  for (engine::Key key : keys) text += (text.empty() ? "" : " / ") + std::string(key_name(key));
  return text.empty() ? "-" : text;
}

}  // namespace

void KeyBindButton::listen() {
  if (!engine::control_from_name(control)) {
    engine::log_error("key binding: no control named '" + control + "'");
    return;
  }
  listening_ = true;
  if (engine::Text* text = label.get()) text->text = pad ? "Press a button" : "Press a key";
  say("");
}

void KeyBindButton::on_enable() {
  refresh();
}

void KeyBindButton::on_disable() {
  listening_ = false;
}

void KeyBindButton::update() {
  if (!listening_) return;
  if (engine::Input::get_key_down(engine::Key::escape)) {
    listening_ = false;
    return refresh();
  }
  if (pad)
    take_pad_button();
  else
    take_key();
}

void KeyBindButton::take_key() {
  const std::optional<engine::Key> key = engine::Input::key_pressed();
  if (!key) return;
  const engine::Control own = *engine::control_from_name(control);
  if (const auto holder = engine::bindings().bind_key(own, *key))
    refuse(std::string(key_name(*key)), control_name(*holder));
  else
    engine::bindings().save(engine::settings());
  listening_ = false;
  refresh();
}

void KeyBindButton::take_pad_button() {
  const std::optional<engine::PadButton> button = engine::Input::pad_button_pressed();
  if (!button) return;
  const engine::Control own = *engine::control_from_name(control);
  if (const auto holder = engine::bindings().bind_pad(own, *button))
    refuse(std::string(pad_button_name(*button)), control_name(*holder));
  else
    engine::bindings().save(engine::settings());
  listening_ = false;
  refresh();
}

void KeyBindButton::refuse(const std::string& what, std::string_view holder) {
  say(what + " is already " + std::string(holder));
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
