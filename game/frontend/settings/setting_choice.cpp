/*
 * Cycles a text setting through a list without keeping an index of its own: current() finds the
 * saved text in the list, next() writes the following one, and refresh() reads the store again for
 * the label.
 */
#include "game/frontend/settings/setting_choice.h"

#include <algorithm>

#include "engine/reflect/registry.h"
#include "engine/store/settings.h"
#include "engine/ui/text.h"

size_t SettingChoice::current() const {
  if (values.empty()) return 0;
  const std::string saved = engine::settings().get_text(key, values.front());
  const auto found = std::find(values.begin(), values.end(), saved);
  return found == values.end() ? 0 : static_cast<size_t>(found - values.begin());
}

void SettingChoice::next() {
  if (values.empty()) return;
  // With three values, index 2 gives (2 + 1) % 3 = 0. The empty check above also keeps the modulo
  // from dividing by zero.
  engine::settings().set_text(key, values[(current() + 1) % values.size()]);
  refresh();
}

void SettingChoice::on_enable() {
  refresh();
}

void SettingChoice::refresh() const {
  engine::Text* text = label.get();
  if (!text || values.empty()) return;
  const size_t i = current();
  text->text = i < captions.size() ? captions[i] : values[i];
}

REGISTER_COMPONENT(SettingChoice, "SettingChoice") {
  t.field("key", &SettingChoice::key)
      .field("values", &SettingChoice::values)
      .field("captions", &SettingChoice::captions)
      .field("label", &SettingChoice::label);
  t.method("next", &SettingChoice::next);
}
