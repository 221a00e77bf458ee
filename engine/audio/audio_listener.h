#pragma once
// The ears of the scene, and the master volume of everything the game plays.
#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {
 public:
  // Clamped to 0..1; lives for the whole process, like the platform setting it stands for.
  static void set_master_volume(float volume);
  static float master_volume();
};

}  // namespace engine
