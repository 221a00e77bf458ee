#pragma once
// A screen's ad placement: each time its object is shown it may show a banner
// and an interstitial and send the screen's analytics event; leaving the
// screen hides the banners.
#include <memory>
#include <string>

#include "adservice/MediationHandler.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

class ShowAds : public engine::Component {
 public:
  bool banner = false;
  bool big_banner = false;  // the medium banner rather than the small one
  BannerPosition banner_pos = BannerPosition::Top;
  bool interstitial = false;
  bool beacon = false;
  std::string beacon_;  // prefix of the placement event's name
  engine::Ref<MediationHandler> mediationHandler;

  // The placement created last; the level timer hides the banners through it.
  static std::shared_ptr<ShowAds> instance;

  void hide_banner();
  void hide_small_banner();
  void hide_big_banner();
  void hide_Bra();
  void show_Shota();
  void show_rewarded_video();
  void give_reward();

  // The placement event for a mode and level number ("new_citymode_09",
  // "new_citymode10"); empty for a mode outside 0..4.
  static std::string beacon_name(const std::string& prefix, int mode, int level);

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  void show_own_banner();
  void send_beacon();
};
