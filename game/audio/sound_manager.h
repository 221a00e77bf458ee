#pragma once
// The sound settings of a screen: every frame the sound slider sets the master
// volume of everything the game plays and the music slider the volume of the
// background music. The values live only in the sliders; nothing is saved.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class sound_manager : public engine::Component {
 public:
  static std::shared_ptr<sound_manager> instance;

  engine::Ref<engine::GameObject> sound_slider;
  engine::Ref<engine::GameObject> music_slider;
  engine::Ref<engine::GameObject> bg_sound;  // carries the background music's source
  float s_value = 0.0f;
  float m_value = 0.0f;

  void on_enable() override;
  void update() override;
};
