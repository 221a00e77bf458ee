#pragma once
// The simple clip player: plays one named clip, by itself when it is enabled
// if `play_automatically` is set. The window backend samples the clip; the
// headless run keeps the clip's time so that tests can see it playing.
#include <string>

#include "engine/core/component.h"

namespace engine {

class Animation : public Component {
 public:
  std::string clip;
  bool play_automatically = true;
  bool loop = true;
  float length = 1.0f;  // seconds; a clip that does not loop stops at its end

  void play();
  void stop();
  // False while the component is disabled: a disabled player holds its pose.
  bool is_playing() const { return playing_ && is_active_and_enabled(); }
  float time() const { return time_; }

  void on_enable() override;
  void update() override;

 private:
  bool playing_ = false;
  float time_ = 0.0f;
};

}  // namespace engine
