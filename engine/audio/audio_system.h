#pragma once
// Keeps the playing sources in step with the backend once a frame.
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/frame/engine.h"

namespace engine {

class AudioSource;

class AudioSystem : public System {
 public:
  static constexpr SystemSlot kSlot = SystemSlot::audio;
  static AudioSystem& get() { return Engine::get().system<AudioSystem>(); }

  AudioSystem();
  // Replaces the backend; the master volume is applied to the new one.
  void set_backend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  std::weak_ptr<AudioBackend> backend_handle() const { return backend_; }

  void add_playing(AudioSource& source);

  void end_frame() override;
  void scene_unloaded() override;

 private:
  std::shared_ptr<AudioBackend> backend_;
  std::vector<std::weak_ptr<Component>> playing_;
};

}  // namespace engine
