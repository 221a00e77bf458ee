// The rules of this game that its packages follow, installed before any scene runs:
// which presses click, how the chase camera fits the driven bus, which bus the
// minimap follows, and what the ad service holds, reports and promotes.
#include <iterator>
#include <string>

#include "adservice/MediationHandler.h"
#include "adservice/house_ads.h"
#include "engine/core/ref.h"
#include "game/ads/Constant.h"
#include "game/ads/Constantss.h"
#include "game/frontend/Bus_selection.h"
#include "game/frontend/mode_selection.h"
#include "game/level/collision_manager.h"
#include "mapview/map_view.h"
#include "vehicle/car_camera.h"
#include "vehicle/drive_controls.h"

namespace {

// Parking mode plays no button clicks.
constexpr int kParkingMode = 3;

// The topics of the house promotions, in the order of the modes.
constexpr const char* kModeTopics[] = {"city", "snow", "desert", "parking", "stunt"};

// The ads promote the mode being played (ads show only in the gameplay scenes).
std::string mode_topic() {
  const int mode = mode_selection::selected_mode();
  return mode >= 0 && mode < static_cast<int>(std::size(kModeTopics)) ? kModeTopics[mode] : "";
}

// The chase distance and height are the driven bus's own settings.
void fit_camera_to_bus(vehicle::CarCamera& camera) {
  const auto& bus = collision_manager::instance;
  if (!bus || !engine::component_alive(*bus)) return;
  camera.distance = bus->distance_;
  camera.height = bus->height_;
}

void install_package_hooks() {
  vehicle::DriveButton::set_click_sound_rule(
      [] { return mode_selection::selected_mode() != kParkingMode; });
  vehicle::CarCamera::set_set_up(fit_camera_to_bus);
  mapview::MapView::selected_bus() = [] { return Bus_selection::counter; };
  MediationHandler::set_turn_flag(Constantss::showInterstitial);
  adservice::set_house_ad_hooks({
      .ads_on = [] { return Constantss::adsRemoteConfigStatus == "1"; },
      .hold_game = [](bool held) { Constantss::isAdPlaying = Constantss::isGamePaused = held; },
      .report = Constant::LogDesignEvent,
      .topic = mode_topic,
  });
}

[[maybe_unused]] const bool installed = (install_package_hooks(), true);

}  // namespace
