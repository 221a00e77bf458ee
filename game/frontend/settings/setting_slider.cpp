/*
 * Loads a stored number into the slider on activation and writes it back through save(); both
 * paths end in refresh(), which formats the label.
 */
#include "game/frontend/settings/setting_slider.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/store/settings.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

void SettingSlider::on_enable() {
  auto* slider = game_object()->get_component<engine::Slider>();
  if (!slider) return;
  // Set without notifying, because the change event is bound to save() and would store the default
  // before the player has touched the slider.
  slider->set_value_without_notify(
      static_cast<float>(engine::settings().get_number(key, default_value)));
  refresh(slider->value());
}

void SettingSlider::save(float value) {
  engine::settings().set_number(key, value);
  refresh(value);
}

void SettingSlider::refresh(float value) const {
  engine::Text* text = label.get();
  if (!text) return;
  char buffer[32];
  // snprintf cuts the text to fit the buffer, so a very large value is shortened rather than
  // written past its end.
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  text->text = buffer + suffix;
}

REGISTER_COMPONENT(SettingSlider, "SettingSlider") {
  t.field("key", &SettingSlider::key)
      .field("default_value", &SettingSlider::default_value)
      .field("suffix", &SettingSlider::suffix)
      .field("label", &SettingSlider::label);
  t.method("save", &SettingSlider::save);
}
