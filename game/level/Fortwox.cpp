#include "game/level/Fortwox.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/ui/image.h"
#include "game/ads/Constantss.h"
#include "game/level/level_links.h"

namespace {

constexpr double kStepWait = 0.001;  // real seconds; in practice the next frame
constexpr float kStep = 0.005f;

void set_all(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
  for (const auto& o : objects) level::set_active(o, active);
}

}  // namespace

engine::Image* Fortwox::meter() const {
  engine::GameObject* button = twoxbutton.get();
  return button ? button->get_component<engine::Image>() : nullptr;
}

bool Fortwox::offer_open() const {
  const engine::Image* image = meter();
  return image && image->is_active_and_enabled() && image->fill_amount() < 1.0f;
}

void Fortwox::on_enable() {
  set_all(all_buttons, false);
  level::set_active(twoxbutton, true);
  if (engine::Image* image = meter()) image->set_fill_amount(0.0f);
  start_routine("twox");
}

engine::Routine Fortwox::twox() {
  co_await engine::wait_realtime(kStepWait);
  engine::Image* image = meter();
  if (!image) co_return;
  // A full-screen ad (the fail panel's interstitial, the offer's own video) covers the
  // offer: the meter waits under it, so the player gets the whole offer to see.
  if (!Constantss::isAdPlaying) image->set_fill_amount(image->fill_amount() + kStep);
  if (image->fill_amount() < 1.0f) {
    start_routine("twox");
    co_return;
  }
  end_offer();
}

void Fortwox::end_offer() {
  stop_routine("twox");
  engine::GameObject* button = twoxbutton.get();
  if (!button) return;
  button->set_active(false);
  if (engine::Transform* holder = button->transform().parent())
    holder->game_object().set_active(false);
  set_all(all_buttons, true);
}

REGISTER_COMPONENT(Fortwox, "Fortwox") {
  t.field("all_buttons", &Fortwox::all_buttons)
      .field("twoxbutton", &Fortwox::twoxbutton)
      .routine("twox", &Fortwox::twox);
}
