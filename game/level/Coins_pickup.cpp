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
// The coin's own sound source goes with the coin, so the chime plays on from a copy of it at
// the coin's place, which goes once the chime has played out.
void Coins_pickup::on_disable() {
  if (!taken_) return;
  const auto* own = game_object()->get_component<engine::AudioSource>();
  if (!own) return;
  engine::GameObject& echo = game_object()->scene().create_object("CoinChime");
  echo.transform().set_position(transform().position());
  auto& chime = echo.add_component<engine::AudioSource>();
  chime.clip = own->clip;
  chime.volume = own->volume;
  chime.play_on_awake = false;
  chime.play();
  echo.add_component<CoinChime>();
}

void CoinChime::update() {
  const auto* chime = game_object()->get_component<engine::AudioSource>();
  if (!chime || !chime->is_playing()) engine::destroy(game_object());
}

REGISTER_COMPONENT(Coins_pickup, "Coins_pickup") {
  t.field("amount_", &Coins_pickup::amount_)
      .field("paricles_", &Coins_pickup::paricles_)
      .method("remove_coin", &Coins_pickup::remove_coin);
}
