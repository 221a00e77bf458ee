#pragma once
// The ad facade. The game asks for banners, interstitials and rewarded videos
// here and never waits or checks readiness; the concrete ad service in the
// running scene decides what can be shown. With nothing ready, nothing shows.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/reflect/field_codec.h"

// Where a banner sits on screen.
enum class BannerPosition : int {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6,
};
inline constexpr int kBannerPositionCount = 7;

class MediationHandler : public engine::Component {
 public:
  // Called once when the player has earned a rewarded video's reward, on the main loop.
  using RewardUserDelegate = std::function<void()>;

  virtual bool IsRewardedAdReady() = 0;
  virtual bool IsMediumBannerReady() = 0;
  virtual bool IsSmallBannerReady() = 0;
  virtual bool IsVideoAdReady() = 0;
  virtual bool IsInterstitialAdReady() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void LoadVideo() = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowVideo() = 0;
  virtual void ShowSmallBanner(BannerPosition position) = 0;
  virtual void ShowMediumBanner(BannerPosition position) = 0;
  virtual void HideSmallBannerEvent() = 0;
  virtual void HideMediumBannerEvent() = 0;
  virtual void ShowRewardedVideo(RewardUserDelegate callback) = 0;

  void hideSmallBanner() { HideSmallBannerEvent(); }
  void hideMediumBanner() { HideMediumBannerEvent(); }

  // Full-screen ads take turns: an interstitial, then a video, and so on.
  void LoadAd();
  void ShowAd();
  // Whose turn it is lives in the game's flag (true: an interstitial) once it installs one.
  static void set_turn_flag(bool& interstitial_next);

  // The first active ad service of the running scene, or nullptr.
  static MediationHandler* find_in_scene();
};

// The position's code as scene data writes it (0..6); nullopt for any other number.
std::optional<BannerPosition> banner_position_from_code(int code);

namespace engine {
// Scene data writes a banner position as its code, 0 (top) to 6 (centre).
template <>
struct FieldCodec<BannerPosition> {
  static std::string type_name() { return "banner position"; }
  static void load(BannerPosition& v, const nlohmann::json& j, LoadContext&);
  static std::string to_text(BannerPosition v);
  static bool from_text(BannerPosition& v, std::string_view s);
};
}  // namespace engine
