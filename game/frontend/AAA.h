#pragma once
// A second way out of the start scene: the menu is loaded 3 s after the first frame.
#include "engine/core/component.h"

class AAA : public engine::Component {
 public:
  void start() override;
  void Up();
};
