/*
 * Sends full-screen ad calls to an interstitial or a plain video in turn, finds the scene's ad
 * service, and turns banner position codes into enum values and back. One bool, reached through
 * turn_flag, holds whose turn it is: LoadAd reads it, ShowAd reads it and then flips it. Both
 * codec readers go through banner_position_from_code, so neither yields a value outside the enum.
 */
#include "adservice/MediationHandler.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/frame/engine.h"
#include "engine/reflect/registry.h"

namespace {

// The game's flag once installed; until then the facade keeps its own.
bool*& turn_flag() {
  static bool own_flag = true;
  static bool* flag = &own_flag;
  return flag;
}

}  // namespace

// Keeps the address, not the value, so the bool must outlive later LoadAd and ShowAd calls.
void MediationHandler::set_turn_flag(bool& interstitial_next) {
  turn_flag() = &interstitial_next;
}

void MediationHandler::LoadAd() {
  if (*turn_flag())
    LoadInterstitial();
  else
    LoadVideo();
}

void MediationHandler::ShowAd() {
  bool& interstitial_next = *turn_flag();
  if (interstitial_next)
    ShowInterstitial();
  else
    ShowVideo();
  // The turn passes even when the service had nothing ready, since the Show calls return no
  // result.
  interstitial_next = !interstitial_next;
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
  if (!position) LoadContext::fail("expected a banner position code 0 to 6, found " + json_kind(j));
  v = *position;
}

std::string FieldCodec<BannerPosition>::to_text(BannerPosition v) {
  return std::to_string(static_cast<int>(v));
}

bool FieldCodec<BannerPosition>::from_text(BannerPosition& v, std::string_view s) {
  int code = 0;
  if (!FieldCodec<int>::from_text(code, s)) return false;
  std::optional<BannerPosition> position = banner_position_from_code(code);
  // A rejected code such as 7 leaves v as it was.
  if (position) v = *position;
  return position.has_value();
}

}  // namespace engine
