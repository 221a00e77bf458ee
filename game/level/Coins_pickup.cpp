#include "game/level/Coins_pickup.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/reflect/registry.h"
#include "game/core/progress_keys.h"
#include "game/level/level_links.h"

namespace {
constexpr float kRemoveAfter = 0.1f;
}

// A bus has several colliders; the coin pays for the first of them only.
void Coins_pickup::on_trigger_enter(engine::Collider& other) {
  if (other.game_object()->tag != "Player" || taken_) return;
  taken_ = true;
  game::add_to_pref(game::kCoinsKey, amount_);
  level::restart(paricles_);
  invoke("remove_coin", kRemoveAfter);
}

void Coins_pickup::remove_coin() {
  engine::destroy(game_object());
}

// Only a taken coin chimes: coins of the levels not being played are switched off at the start.
void Coins_pickup::on_disable() {
  if (!taken_) return;
  if (auto* chime = game_object()->get_component<engine::AudioSource>()) chime->play();
}

REGISTER_COMPONENT(Coins_pickup, "Coins_pickup") {
  t.field("amount_", &Coins_pickup::amount_)
      .field("paricles_", &Coins_pickup::paricles_)
      .method("remove_coin", &Coins_pickup::remove_coin);
}
