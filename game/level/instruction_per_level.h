#pragma once
// Writes the played level's number and instruction on the text label of the
// instruction panel.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

class instruction_per_level : public engine::Component {
 public:
  static std::shared_ptr<instruction_per_level> instance;

  std::vector<std::string> instructions;  // one per level index

  void on_enable() override;
};
