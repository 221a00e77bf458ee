#pragma once
// Ties the slider on its object to one number setting: the slider starts at
// the saved value (default_value when none is saved) and the slider's
// on_value_changed, bound to save(), keeps it. The label, when set, shows the
// value with one decimal and the suffix.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

class SettingSlider : public engine::Component {
 public:
  std::string key;
  float default_value = 1.0f;
  std::string suffix;
  engine::Ref<engine::Text> label;

  void on_enable() override;
  void save(float value);

 private:
  void refresh(float value) const;
};
