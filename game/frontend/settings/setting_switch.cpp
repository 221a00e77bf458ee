/*
 * Holds no copy of the setting: value() reads the store each time, flip() writes the opposite, and
 * refresh() picks the caption from a new read.
 */
#include "game/frontend/settings/setting_switch.h"

#include "engine/reflect/registry.h"
#include "engine/store/settings.h"
#include "engine/ui/text.h"

bool SettingSwitch::value() const {
  return engine::settings().get_bool(key, default_value);
}

void SettingSwitch::flip() {
  // With nothing saved, value() is default_value, so a default of false makes the first flip store
  // true.
  engine::settings().set_bool(key, !value());
  refresh();
}

void SettingSwitch::on_enable() {
  refresh();
}

void SettingSwitch::refresh() const {
  if (engine::Text* text = label.get()) text->text = value() ? on_caption : off_caption;
}

REGISTER_COMPONENT(SettingSwitch, "SettingSwitch") {
  t.field("key", &SettingSwitch::key)
      .field("default_value", &SettingSwitch::default_value)
      .field("on_caption", &SettingSwitch::on_caption)
      .field("off_caption", &SettingSwitch::off_caption)
      .field("label", &SettingSwitch::label);
  t.method("flip", &SettingSwitch::flip);
}
