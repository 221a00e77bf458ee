/*
 * Enabling resets the count and starts Per, which waits, adds a step, redraws the label and starts
 * itself again by name.
 */
#include "game/frontend/Loadper.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/ui/text.h"

std::mt19937 Loadper::random;

namespace {

constexpr int kFull = 100;

}  // namespace

void Loadper::show() {
  if (auto* label = game_object()->get_component<engine::Text>())
    label->set_text("Loading: " + std::to_string(per) + "%");
}

void Loadper::on_enable() {
  per = 0;
  show();
  start_routine("Per");
}

engine::Routine Loadper::Per() {
  co_await engine::wait_realtime(1.0);
  if (per > kFull) {
    per = kFull;
  } else {
    // From 0 it takes four to seven steps to fill: three of 29 give 87, while six of 15 give 90.
    std::uniform_int_distribution<int> step(15, 29);
    per = std::min(per + step(random), kFull);
  }
  show();
  start_routine("Per");
}

REGISTER_COMPONENT(Loadper, "Loadper") {
  t.field("per", &Loadper::per);
  t.routine("Per", &Loadper::Per);
}
