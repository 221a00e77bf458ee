/*
 * Acts as an ad service for tests: it reports each kind of ad as ready, adds one line per load,
 * show or hide call, and keeps the reward callback instead of running it. A test compares the
 * lines in order and decides itself when the reward arrives.
 */
#pragma once
#include <string>
#include <vector>

#include "adservice/MediationHandler.h"

// An ad service that writes down every call it gets.
class RecordingAds : public MediationHandler {
 public:
  // Readiness queries leave no entry. Banner shows append the position as an integer.
  std::vector<std::string> calls;
  // Empty until a rewarded video is shown; a later show replaces it.
  RewardUserDelegate reward;

  bool IsRewardedAdReady() override { return true; }
  bool IsMediumBannerReady() override { return true; }
  bool IsSmallBannerReady() override { return true; }
  bool IsVideoAdReady() override { return true; }
  bool IsInterstitialAdReady() override { return true; }
  void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
  void LoadVideo() override { calls.push_back("LoadVideo"); }
  void LoadRewardedVideo() override { calls.push_back("LoadRewardedVideo"); }
  void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
  void ShowVideo() override { calls.push_back("ShowVideo"); }
  void ShowSmallBanner(BannerPosition p) override {
    calls.push_back("ShowSmallBanner " + std::to_string(static_cast<int>(p)));
  }
  void ShowMediumBanner(BannerPosition p) override {
    calls.push_back("ShowMediumBanner " + std::to_string(static_cast<int>(p)));
  }
  void HideSmallBannerEvent() override { calls.push_back("HideSmall"); }
  void HideMediumBannerEvent() override { calls.push_back("HideMedium"); }
  void ShowRewardedVideo(RewardUserDelegate callback) override {
    calls.push_back("ShowRewardedVideo");
    reward = std::move(callback);
  }
};
