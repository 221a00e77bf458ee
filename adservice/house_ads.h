#pragma once
// The ad service behind the game's ad facade: house ads that promote the
// game's own modes, all offline. It builds its own UI under its object: a
// small and a medium banner that take any of the seven positions, a
// full-screen interstitial with a close button, and a video panel that counts
// down in real time (a rewarded video calls its reward once at the end, on the
// main loop; closing it early forfeits the reward).
//
// Ads stay out of the player's way: a banner never covers a control, a label,
// a gauge or the map of the game's UI. It takes the asked position when that
// is clear, else the nearest clear one (same edge first; the centre only when
// asked for), else it waits unseen until one clears; it is placed again every
// frame, as panels come and go under it. An
// interstitial comes up only after interstitial_delay seconds of real time, so a
// result panel it follows is read first; leaving the scene drops it.
//
// Every kind is ready or not. A kind is ready while ads are switched on (the
// game's remote settings say so), the campaign has that kind and, for
// the full-screen kinds, one is loaded and no full-screen ad is up. Showing a
// kind that is not ready does nothing; a full-screen ad is loaded again when
// it closes. A full-screen ad holds the game while it is up; the service's own
// reports (an ad shown, a reward earned) go to the game's analytics sink.
//
// Each promotion has a topic. The game says what the player is playing now (its
// `topic` hook); the ads then show that topic's promotions in turn, or every
// promotion in turn when none has it.
#include <functional>
#include <string>
#include <vector>

#include "adservice/MediationHandler.h"
#include "engine/core/ref.h"
#include "engine/reflect/field_codec.h"
#include "engine/ui/rect.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace adservice {

// The player's switch for house ads (engine::settings(), default on).
inline constexpr const char* kPromotionsSetting = "promotions";

// What the service asks of the game that uses it; the game installs them.
// Left empty: ads are on, nothing is held, nothing is reported and every promotion is shown.
struct HouseAdHooks {
  std::function<bool()> ads_on;
  std::function<void(bool held)> hold_game;  // a full-screen ad comes up (true) or goes (false)
  std::function<void(const std::string& event)> report;
  std::function<std::string()> topic;  // what the player is playing now
};
// Installs the hooks; returns the ones they replace.
HouseAdHooks set_house_ad_hooks(HouseAdHooks hooks);

// A headline and what it is about (in scene data {"topic": "snow", "headline": "..."}).
struct Promotion {
  std::string topic;
  std::string headline;
  bool operator==(const Promotion&) const = default;
};

class HouseAdService : public MediationHandler {
 public:
  // Which kinds the campaign has.
  bool small_banners = true;
  bool medium_banners = true;
  bool interstitials = true;
  bool videos = true;
  bool rewarded_videos = true;
  float video_seconds = 5.0f;  // real time, so a slowed world does not stretch it
  float rewarded_seconds = 5.0f;
  float interstitial_delay = 2.5f;  // real seconds between the call and the ad
  // The campaign's headlines by topic (the game's modes).
  std::vector<Promotion> promotions = {
      {"city", "City mode: serve every stop before the clock runs out"},
      {"city", "City mode: mind the traffic at the junctions"},
      {"snow", "Snow mode: keep the bus on the icy mountain roads"},
      {"snow", "Snow mode: brake early, the ice barely grips"},
      {"desert", "Desert mode: long highways, mind the fuel"},
      {"desert", "Desert mode: keep off the soft sand at the dune edges"},
      {"parking", "Parking mode: reverse into the tightest bays"},
      {"parking", "Parking mode: one touch of a cone ends the run"},
      {"stunt", "Stunt mode: ramps and bridges high over the water"},
      {"stunt", "Stunt mode: fly through every ring on the course"},
  };

  bool IsRewardedAdReady() override;
  bool IsMediumBannerReady() override;
  bool IsSmallBannerReady() override;
  bool IsVideoAdReady() override;
  bool IsInterstitialAdReady() override;
  void LoadInterstitial() override;
  void LoadVideo() override;
  void LoadRewardedVideo() override;
  void ShowInterstitial() override;
  void ShowVideo() override;
  void ShowSmallBanner(BannerPosition position) override;
  void ShowMediumBanner(BannerPosition position) override;
  void HideSmallBannerEvent() override;
  void HideMediumBannerEvent() override;
  void ShowRewardedVideo(RewardUserDelegate callback) override;

  // The close buttons.
  void close_interstitial();
  void close_video();

  // What is on screen.
  enum class FullScreen { none, interstitial, video, rewarded };
  bool interstitial_pending() const { return interstitial_due_ >= 0.0f; }
  FullScreen full_screen() const { return full_screen_; }
  bool small_banner_shown() const;
  bool medium_banner_shown() const;
  engine::GameObject* small_banner() const { return small_banner_.view.get(); }
  engine::GameObject* medium_banner() const { return medium_banner_.view.get(); }
  engine::GameObject* interstitial_panel() const { return interstitial_.get(); }
  engine::GameObject* video_panel() const { return video_.get(); }
  // Seconds left on the video panel.
  float video_seconds_left() const { return seconds_left_; }

  void awake() override;
  void update() override;
  void on_destroy() override;

 private:
  // Builds the views and loads every kind, once; the placements may call before awake.
  void prepare();
  void build_views();
  bool ads_on() const;
  bool full_screen_free() const { return full_screen_ == FullScreen::none; }
  struct Banner {
    engine::Ref<engine::GameObject> view;
    BannerPosition asked = BannerPosition::Bottom;
    bool wanted = false;    // shown by the game and not hidden since
    bool reported = false;  // its "shown" report went out for this showing
    const char* event = "";
  };
  void show_banner(Banner& banner, BannerPosition position);
  void hide_banner(Banner& banner);
  // Puts a wanted banner at the first clear position, or out of sight when none is.
  void place_banner(Banner& banner, const std::vector<engine::Rect>& occupied);
  // Where the game's UI has something the player must see.
  std::vector<engine::Rect> occupied_rects() const;
  void open_interstitial();
  void start_video(FullScreen kind, float seconds, RewardUserDelegate reward);
  void end_full_screen();
  const std::string& next_promotion();
  void refresh_countdown();

  Banner small_banner_;
  Banner medium_banner_;
  engine::Ref<engine::GameObject> interstitial_;
  engine::Ref<engine::GameObject> video_;
  engine::Ref<engine::Text> countdown_;
  bool interstitial_loaded_ = false;
  bool video_loaded_ = false;
  bool rewarded_loaded_ = false;
  FullScreen full_screen_ = FullScreen::none;
  float seconds_left_ = 0.0f;
  float interstitial_due_ = -1.0f;  // real seconds until a called interstitial opens
  RewardUserDelegate reward_;
  size_t next_promotion_ = 0;
  bool prepared_ = false;
};

}  // namespace adservice

template <>
struct engine::FieldCodec<adservice::Promotion> {
  static std::string type_name() { return "promotion"; }
  template <class Json = nlohmann::json>
  static void load(adservice::Promotion& v, const std::type_identity_t<Json>& j, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("headline"))
      LoadContext::fail("expected {\"topic\": ..., \"headline\": ...}, found " + json_kind(j));
    FieldCodec<std::string>::load(v.headline, j["headline"], ctx);
    if (j.contains("topic")) FieldCodec<std::string>::load(v.topic, j["topic"], ctx);
  }
};
