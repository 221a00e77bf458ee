#pragma once
// Fades its UI image in from transparent to opaque over 6 s after each
// activation; then the image disappears at once.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

class Fade : public engine::Component {
 public:
  bool lerpNow = false;
  engine::Ref<engine::Image> image;
  float lerpStart = 0.0f;  // seconds since the game started

  void on_enable() override;
  void update() override;
  void on_disable() override;

 private:
  void set_alpha(float alpha);

  float lerpDuration = 6.0f;
};
