#pragma once
// The percentage label of a loading panel: counts up from "Loading: 0%" in
// random steps, once a second of real time, until it shows 100.
#include <random>

#include "engine/core/component.h"

class Loadper : public engine::Component {
 public:
  int per = 0;  // the percentage shown, 0 to 100

  // Every step is drawn from here; tests seed it.
  static std::mt19937 random;

  void on_enable() override;
  engine::Routine Per();

 private:
  void show();
};
