#pragma once
// What the double-reward offer button does: it plays a rewarded video, and
// when the player has earned it, pays the panel's level reward a second time.
// It pays once per showing of the panel, and only for a press made while the
// offer's meter still runs.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class Fortwox;
class text_handles;

class double_reward : public engine::Component {
 public:
  engine::Ref<Fortwox> offer;
  engine::Ref<text_handles> results;  // the panel's reward and coin labels

  void watch_video();
  void pay_double();
  bool paid() const { return paid_; }

  void on_enable() override;

 private:
  bool asked_ = false;  // a video was asked for during this showing
  bool paid_ = false;
};
