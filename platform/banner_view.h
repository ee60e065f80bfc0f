#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/ads_sdk.h"

namespace platform {

// A banner slot. Destroy() (or the last reference going) removes it.
class BannerView {
 public:
  BannerView(std::weak_ptr<AdsSdk::State> sdk, std::string adUnitId,
             AdsSdk::BannerPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd();  // fills it (by the fill rate) and shows it
  void Show();
  void Hide();
  void Destroy();

  bool isLoaded() const;
  bool isVisible() const;
  bool isDestroyed() const;
  AdsSdk::BannerPosition position() const { return position_; }
  const std::string& adUnitId() const { return adUnitId_; }

 private:
  std::weak_ptr<AdsSdk::State> sdk_;
  std::string adUnitId_;
  AdsSdk::BannerPosition position_;
  mutable std::mutex mutex_;
  bool loaded_ = false;
  bool visible_ = false;
  bool destroyed_ = false;
};

}  // namespace platform
