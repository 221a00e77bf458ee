/*
 * Keeps one master volume for the process and passes each change on to the current audio backend;
 * a backend installed later is given the stored value.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/reflect/registry.h"

namespace engine {
namespace {
float& master() {
  static float volume = 1.0f;
  return volume;
}
}  // namespace

void AudioListener::set_master_volume(float volume) {
  master() = std::clamp(volume, 0.0f, 1.0f);
  AudioSystem::get().backend().set_master_volume(master());
}

float AudioListener::master_volume() {
  return master();
}

REGISTER_COMPONENT(AudioListener, "AudioListener") {}

}  // namespace engine
