#pragma once
// The double-reward offer on a result panel: the panel's regular buttons hide
// while an offer button's meter fills by one step a frame in real time, so the
// slowed world after a result does not stretch it; when the meter is full the
// offer and its holder go and the regular buttons come back. While a full-screen
// ad covers the panel the meter waits.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class Fortwox : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> all_buttons;
  engine::Ref<engine::GameObject> twoxbutton;  // carries the meter image

  // The offer still stands: its button shows and its meter is not yet full.
  bool offer_open() const;

  // One step of the meter; each run starts the next until the meter is full.
  engine::Routine twox();

  void on_enable() override;

 private:
  engine::Image* meter() const;
  void end_offer();
};
