#pragma once
// An audio backend for tests that remembers what the game asked of the sound card.
#include <map>
#include <string>

#include "engine/audio/audio_backend.h"

namespace engine {

// Remembers what the game asked of the sound card.
struct RecordingBackend : AudioBackend {
  struct Voice {
    std::string clip;
    float volume;
    bool loop;
    bool playing = true;
  };
  std::map<int, Voice>* voices;
  float* master;
  RecordingBackend(std::map<int, Voice>* v, float* m) : voices(v), master(m) {}
  int play(AudioClip& clip, float volume, bool loop) override {
    int id = static_cast<int>(voices->size());
    (*voices)[id] = {clip.name(), volume, loop};
    return id;
  }
  void stop(int voice) override { (*voices)[voice].playing = false; }
  void set_volume(int voice, float volume) override { (*voices)[voice].volume = volume; }
  bool is_playing(int voice) const override { return voices->at(voice).playing; }
  void set_master_volume(float volume) override { *master = volume; }
};

}  // namespace engine
