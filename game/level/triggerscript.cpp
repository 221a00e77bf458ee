/*
 * Turns one touch by the player bus into whichever effects the trigger object's name asks for. The
 * handler tests the name for several fragments in turn, and each match acts at once, except the
 * bridge, whose fall is booked by name for a moment later. Objects to show, sounds and planks come
 * from the registered fields.
 */
#include "game/level/triggerscript.h"

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/reflect/registry.h"
#include "game/level/level_links.h"

namespace {

constexpr float kBridgeFallDelay = 0.2f;

// The state machine on the object or its nearest ancestor that has one.
void enable_animator(const engine::Ref<engine::GameObject>& object) {
  engine::GameObject* o = object.get();
  if (!o) return;
  // Only enables the animator; what plays is up to its own state machine.
  if (auto* animator = o->get_component_in_parent<engine::Animator>()) animator->set_enabled(true);
}

}  // namespace

void triggerscript::pick_up(const engine::Ref<engine::AudioSource>& sound,
                            const ObjectRef& effect) {
  if (engine::AudioSource* s = sound.get()) s->play();
  level::set_active(effect, true);
  // Switching the object off takes the pickup out of play after one touch. The handler still goes
  // on to test the remaining name fragments.
  game_object()->set_active(false);
}

void triggerscript::on_trigger_enter(engine::Collider& other) {
  if (other.game_object()->tag != "Player") return;
  // Each part of the name acts on its own, so one trigger may do several things.
  const std::string_view name = game_object()->name;
  // A case-sensitive search anywhere in the name: "Circle_fireopener" would act as a checkpoint
  // and also light the jets.
  auto named = [&](std::string_view part) { return name.find(part) != std::string_view::npos; };
  if (named("default")) pick_up(coinAudio, Hitparticle);
  if (named("Circle")) pick_up(checkpointClip, Hitparticle1);
  // The fragment is spelt as the scene objects must spell it, so correcting it here alone would
  // stop the match.
  if (named("bridge_stick-triiger")) invoke("bridgeRigidBody1", kBridgeFallDelay);
  if (named("bridgeAnimator")) enable_animator(bridgeAnimator);
  if (named("GoDownPlank")) enable_animator(downPlank);
  // Going up needs both planks moving, while "GoDownPlank" starts just the lower one.
  if (named("GoUpPlank")) {
    enable_animator(downPlank);
    enable_animator(upPlank);
  }
  if (named("OffsetTrue") || named("OffsetFalse")) game_object()->set_active(false);
  if (named("fireopener"))
    for (const auto& jet : fireOpeners) level::set_active(jet, true);
}

void triggerscript::bridgeRigidBody1() {
  // The body may sit on a parent of the trigger. Gravity is switched on before the body stops
  // being kinematic, so it is already under gravity when physics takes it over.
  auto* body = game_object()->get_component_in_parent<engine::RigidBody>();
  if (!body) return;
  body->set_use_gravity(true);
  body->set_kinematic(false);
}

REGISTER_COMPONENT(triggerscript, "triggerscript") {
  t.field("bridgeAnimator", &triggerscript::bridgeAnimator)
      .field("downPlank", &triggerscript::downPlank)
      .field("upPlank", &triggerscript::upPlank)
      .field("Hitparticle", &triggerscript::Hitparticle)
      .field("Hitparticle1", &triggerscript::Hitparticle1)
      .field("checkpointClip", &triggerscript::checkpointClip)
      .field("coinAudio", &triggerscript::coinAudio)
      .field("fireOpeners", &triggerscript::fireOpeners)
      .method("bridgeRigidBody1", &triggerscript::bridgeRigidBody1);
}
