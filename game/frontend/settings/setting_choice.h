#pragma once
// A settings button that steps one text setting through its values: each
// click (method "next") saves the value after the current one, wrapping
// round, and the label shows its caption. A saved value that is not in the
// list reads as the first.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

class SettingChoice : public engine::Component {
 public:
  std::string key;
  std::vector<std::string> values;
  std::vector<std::string> captions;  // one per value; the value itself where missing
  engine::Ref<engine::Text> label;

  // Index of the saved value in values.
  size_t current() const;
  void next();
  void on_enable() override;

 private:
  void refresh() const;
};
