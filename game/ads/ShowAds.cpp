/*
 * Runs one screen's ad placement from its component callbacks: awake looks up the ad service once,
 * on_enable acts on the flags set in the scene, and on_disable and on_destroy take the banners
 * down. Each ad call tests the service reference first, so a scene without a MediationHandler
 * shows no ads, while the analytics event still goes out because it does not pass through that
 * service.
 */
#include "game/ads/ShowAds.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "game/ads/CustomAnalytics.h"
#include "game/frontend/mode_selection.h"
#include "game/level/text_handles.h"

std::shared_ptr<ShowAds> ShowAds::instance;

void ShowAds::awake() {
  // A later placement's awake replaces this one, so code using instance reaches the newest
  // placement.
  instance = std::static_pointer_cast<ShowAds>(shared_from_this());
  mediationHandler.reset(MediationHandler::find_in_scene());
}

void ShowAds::on_enable() {
  // The three flags are independent: one placement can show a banner, show an interstitial and
  // send its event in the same activation.
  if (banner) show_own_banner();
  if (interstitial) {
    engine::log_line("show interstitial");
    if (auto* ads = mediationHandler.get()) ads->ShowInterstitial();
  }
  if (beacon) send_beacon();
}

void ShowAds::on_disable() {
  hide_banner();
}

void ShowAds::on_destroy() {
  hide_banner();
}

void ShowAds::show_own_banner() {
  // Hide whatever another screen left up, so only this banner shows.
  hide_banner();
  engine::log_line("show banner" + game_object()->name);
  MediationHandler* ads = mediationHandler.get();
  if (!ads) return;
  if (big_banner)
    ads->ShowMediumBanner(banner_pos);
  else
    ads->ShowSmallBanner(banner_pos);
}

std::string ShowAds::beacon_name(const std::string& prefix, int mode, int level) {
  static const std::array<const char*, 5> words = {"new_citymode", "new_snowmode", "new_desertmode",
                                                   "new_parkingmode", "new_stuntmode"};
  // The range check must come before the array access; the empty result tells send_beacon to log
  // nothing.
  if (mode < 0 || mode >= static_cast<int>(words.size())) return {};
  // One-digit levels are padded to two digits after an underscore ("_07").
  const std::string word = std::string(words[static_cast<size_t>(mode)]) + (level > 9 ? "" : "_0");
  // With an empty prefix, mode 1 and level 12 give "new_snowmode12", while level 7 gives
  // "new_snowmode_07".
  return prefix + word + std::to_string(level);
}

void ShowAds::send_beacon() {
  // Without a mode chosen in this run there is no level to report.
  if (!mode_selection::has_selection()) return;
  const std::string name =
      beacon_name(beacon_, mode_selection::selected_mode(), text_handles::old_level);
  if (!name.empty()) CustomAnalytics::logDesignEvent(name);
}

// Hides both sizes, since the banner on screen may come from another placement with a different
// big_banner setting.
void ShowAds::hide_banner() {
  if (auto* ads = mediationHandler.get()) {
    ads->hideSmallBanner();
    ads->hideMediumBanner();
  }
}

void ShowAds::hide_small_banner() {
  if (auto* ads = mediationHandler.get()) ads->hideSmallBanner();
}

void ShowAds::hide_big_banner() {
  if (auto* ads = mediationHandler.get()) ads->hideMediumBanner();
}

void ShowAds::hide_Bra() {
  hide_big_banner();
}

void ShowAds::show_Shota() {
  if (auto* ads = mediationHandler.get()) ads->ShowSmallBanner(BannerPosition::Top);
}

void ShowAds::show_rewarded_video() {
  MediationHandler* ads = mediationHandler.get();
  if (!ads) return;
  // The callback holds only a weak reference, so a pending video does not keep the placement
  // alive. If the placement is gone when the callback runs, lock gives null and nothing happens.
  ads->ShowRewardedVideo([self = weak_from_this()] {
    if (auto placement = self.lock()) static_cast<ShowAds&>(*placement).give_reward();
  });
}

// This placement's rewarded video grants nothing.
void ShowAds::give_reward() {}

REGISTER_COMPONENT(ShowAds, "ShowAds") {
  t.field("banner", &ShowAds::banner)
      .field("big_banner", &ShowAds::big_banner)
      .field("banner_pos", &ShowAds::banner_pos)
      .field("interstitial", &ShowAds::interstitial)
      .field("beacon", &ShowAds::beacon)
      .field("beacon_", &ShowAds::beacon_);
  t.method("hide_banner", &ShowAds::hide_banner)
      .method("hide_small_banner", &ShowAds::hide_small_banner)
      .method("hide_big_banner", &ShowAds::hide_big_banner)
      .method("hide_Bra", &ShowAds::hide_Bra)
      .method("show_Shota", &ShowAds::show_Shota)
      .method("show_rewarded_video", &ShowAds::show_rewarded_video)
      .method("give_reward", &ShowAds::give_reward);
  t.instance_field("instance", &ShowAds::instance);
}
