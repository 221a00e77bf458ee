#pragma once
// A two-way prop animation (a bus door, a barrier): each start plays the
// animation forward and, 3 s of real time later, the same animation in reverse.
// Starts are ignored while that reverse is waiting.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"

namespace engine {
class Animator;
}

class AnimControl : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;
  int temp = 0;       // accepted starts since the last reset
  bool abcd = false;  // a reverse timer is waiting

  void AnimPLay();
  void SetReverse();
  void DisAbleAnim();

  void start() override;

  engine::Routine reverse_timer();
};
