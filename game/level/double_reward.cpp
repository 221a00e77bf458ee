/*
 * Links one button press to one payment through two flags that on_enable clears for each showing.
 * watch_video sets asked_ and starts the video; its reward callback runs pay_double, which refuses
 * unless asked_ is set and paid_ is not.
 */
#include "game/level/double_reward.h"

#include <string>

#include "adservice/MediationHandler.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "engine/ui/text.h"
#include "game/core/progress_keys.h"
#include "game/level/Fortwox.h"
#include "game/level/text_handles.h"

namespace {
constexpr int kCoinsPerLevel = 200;
}

void double_reward::on_enable() {
  asked_ = false;
  paid_ = false;
}

void double_reward::watch_video() {
  const Fortwox* meter = offer.get();
  if (asked_ || paid_ || !meter || !meter->offer_open()) return;
  MediationHandler* ads = MediationHandler::find_in_scene();
  if (!ads) return;
  // Set before the video starts, so pay_double accepts the reward even if the callback runs at
  // once. With no ad handler it stays false and the button can be pressed again.
  asked_ = true;
  std::weak_ptr<engine::Component> self = weak_from_this();
  ads->ShowRewardedVideo([self] {
    if (auto alive = self.lock(); alive && engine::component_alive(*alive))
      static_cast<double_reward&>(*alive).pay_double();
  });
}

void double_reward::pay_double() {
  const text_handles* panel = results.get();
  if (paid_ || !asked_ || !panel) return;
  paid_ = true;
  // With factor_ 3 this adds 600 coins, while the reward label shows 1200, the doubled total.
  const int reward = panel->factor_ * kCoinsPerLevel;
  game::add_to_pref(game::kCoinsKey, reward);
  engine::log_line("double reward " + std::to_string(reward));
  if (auto* label = panel->reward.get()) label->set_text(" " + std::to_string(2 * reward));
  if (auto* label = panel->coins.get())
    label->set_text(" " + std::to_string(game::read_pref(game::kCoinsKey)));
}

REGISTER_COMPONENT(double_reward, "double_reward") {
  t.field("offer", &double_reward::offer)
      .field("results", &double_reward::results)
      .method("watch_video", &double_reward::watch_video);
}
