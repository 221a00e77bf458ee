/*
 * Gives the ad service's shared settings the values a run starts with.
 */
#include "game/ads/Constantss.h"

std::string Constantss::adsRemoteConfigStatus = "1";
bool Constantss::isGamePaused = false;
bool Constantss::isAdPlaying = false;
bool Constantss::showInterstitial = true;
