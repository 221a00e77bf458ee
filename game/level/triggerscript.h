#pragma once
// A stunt course trigger. What it does when the player bus touches it is
// chosen by its own object's name: coins ("default"), checkpoints ("Circle"),
// a collapsing bridge, moving planks and fire jets.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

class triggerscript : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  ObjectRef bridgeAnimator;
  ObjectRef downPlank;
  ObjectRef upPlank;
  ObjectRef Hitparticle;   // shown by a coin
  ObjectRef Hitparticle1;  // shown by a checkpoint
  engine::Ref<engine::AudioSource> checkpointClip;
  engine::Ref<engine::AudioSource> coinAudio;
  std::vector<ObjectRef> fireOpeners;

  // Lets the bridge fall under physics.
  void bridgeRigidBody1();

  void on_trigger_enter(engine::Collider& other) override;

 private:
  void pick_up(const engine::Ref<engine::AudioSource>& sound, const ObjectRef& effect);
};
