#pragma once
// Settings and state of the ad service, kept for the whole run. Only the ad
// service reads and writes them.
#include <string>

class Constantss {
 public:
  // "1" while ads are switched on by the remote settings.
  static std::string adsRemoteConfigStatus;
  // A full-screen ad holds the game.
  static bool isGamePaused;
  static bool isAdPlaying;
  // The next full-screen ad of LoadAd / ShowAd is an interstitial (else a video).
  static bool showInterstitial;
};
