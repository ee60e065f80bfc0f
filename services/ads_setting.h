#pragma once

#include <string>
#include <utility>

namespace com::tavrilo::ads {
class AdsController;
}

// The ids of one platform's ads account, set by the scene assembly from the ads settings
// file. Empty until set.
class AdsSetting {
 public:
  AdsSetting() = default;
  AdsSetting(std::string appID, std::string bannerID, std::string interstitialID,
             std::string rewardedID)
      : _appID(std::move(appID)),
        _bannerID(std::move(bannerID)),
        _interstitialID(std::move(interstitialID)),
        _rewardedID(std::move(rewardedID)) {}

  // The SDK takes the application id from the platform's own settings; it is kept here
  // beside the unit ids it belongs with.
  const std::string& APP_ID() const { return _appID; }
  const std::string& BANNER_ADS_ID() const { return _bannerID; }
  const std::string& INTERSTITIAL_ADS_ID() const { return _interstitialID; }
  const std::string& REWARDED_ADS_ID() const { return _rewardedID; }

 private:
  friend class com::tavrilo::ads::AdsController;  // reads the fields themselves

  std::string _appID;
  std::string _bannerID;
  std::string _interstitialID;
  std::string _rewardedID;
};
