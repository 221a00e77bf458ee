/*
 * Alternates between interstitial and video ads, finds the scene's ad service, and converts banner
 * positions to and from their number codes. LoadAd and ShowAd read the same
 * Constantss::showInterstitial flag, and only ShowAd flips it, so a LoadAd loads the kind that the
 * next ShowAd shows. The codec sends JSON and text alike through banner_position_from_code, which
 * turns away codes outside the range.
 */
#include "game/ads/MediationHandler.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/app/engine.h"
#include "engine/reflect/registry.h"
#include "game/ads/Constantss.h"

void MediationHandler::LoadAd() {
  if (Constantss::showInterstitial)
    LoadInterstitial();
  else
    LoadVideo();
}

void MediationHandler::ShowAd() {
  if (Constantss::showInterstitial)
    ShowInterstitial();
  else
    ShowVideo();
  // Flipped after the choice: if true, this call showed an interstitial and the next LoadAd and
  // ShowAd both take the video.
  Constantss::showInterstitial = !Constantss::showInterstitial;
}

MediationHandler* MediationHandler::find_in_scene() {
  auto services = engine::Engine::get().scene().find_components<MediationHandler>();
  return services.empty() ? nullptr : services.front();
}

std::optional<BannerPosition> banner_position_from_code(int code) {
  if (code < 0 || code >= kBannerPositionCount) return std::nullopt;
  return static_cast<BannerPosition>(code);
}

namespace engine {

void FieldCodec<BannerPosition>::load(BannerPosition& v, const nlohmann::json& j, LoadContext&) {
  std::optional<BannerPosition> position;
  // Read wide, so that a huge number cannot wrap round to a valid code.
  if (j.is_number_integer() && j.get<std::int64_t>() >= 0 &&
      j.get<std::int64_t>() < kBannerPositionCount)
    position = banner_position_from_code(static_cast<int>(j.get<std::int64_t>()));
  // fail must not return, because *position is read next.
  if (!position) LoadContext::fail("expected a banner position code 0 to 6, found " + json_kind(j));
  v = *position;
}

std::string FieldCodec<BannerPosition>::to_text(BannerPosition v) {
  return std::to_string(static_cast<int>(v));
}

// On failure v keeps its old value.
bool FieldCodec<BannerPosition>::from_text(BannerPosition& v, std::string_view s) {
  int code = 0;
  if (!FieldCodec<int>::from_text(code, s)) return false;
  std::optional<BannerPosition> position = banner_position_from_code(code);
  if (position) v = *position;
  return position.has_value();
}

}  // namespace engine
