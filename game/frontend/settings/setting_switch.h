#pragma once
// A settings button that turns one on/off setting over: its label reads
// on_caption or off_caption, and each click (method "flip") saves the other.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

class SettingSwitch : public engine::Component {
 public:
  std::string key;
  bool default_value = false;
  std::string on_caption = "On";
  std::string off_caption = "Off";
  engine::Ref<engine::Text> label;

  bool value() const;
  void flip();
  void on_enable() override;

 private:
  void refresh() const;
};
