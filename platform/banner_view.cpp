/*
 * Keeps one banner slot's loaded, visible and destroyed flags and records its events in an SDK
 * state it holds only weakly. The flags change under the banner's own mutex, which is released
 * before the shared state is touched, so the two locks are never held together. With the state
 * gone, loading does nothing, while showing, hiding and destroying still update the flags.
 */
#include "platform/banner_view.h"

#include "platform/ads_sdk_state.h"

namespace platform {

BannerView::BannerView(std::weak_ptr<AdsSdk::State> sdk, std::string adUnitId,
                       AdsSdk::BannerPosition position)
    : sdk_(std::move(sdk)), adUnitId_(std::move(adUnitId)), position_(position) {}

BannerView::~BannerView() { Destroy(); }

void BannerView::LoadAd() {
  auto state = sdk_.lock();
  if (!state) return;
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
  }
  bool known = false;
  bool fills;
  state->Record(AdsEventKind::LoadRequested, AdFormat::Banner, adUnitId_);
  {
    std::lock_guard lock(state->mutex);
    fills = state->DecideFillLocked(AdFormat::Banner, adUnitId_, known);
  }
  {
    std::lock_guard lock(mutex_);
    // A load that isn't filled also clears an earlier fill, so Show() does nothing until a later
    // load succeeds.
    loaded_ = fills;
    visible_ = fills;
  }
  state->Record(fills ? AdsEventKind::Loaded : AdsEventKind::LoadFailed, AdFormat::Banner,
                adUnitId_);
  if (fills) state->Record(AdsEventKind::BannerShown, AdFormat::Banner, adUnitId_);
}

void BannerView::Show() {
  {
    std::lock_guard lock(mutex_);
    // A repeated call returns here, so one change from hidden to visible records one BannerShown.
    if (destroyed_ || !loaded_ || visible_) return;
    visible_ = true;
  }
  if (auto state = sdk_.lock())
    state->Record(AdsEventKind::BannerShown, AdFormat::Banner, adUnitId_);
}

void BannerView::Hide() {
  {
    std::lock_guard lock(mutex_);
    if (destroyed_ || !visible_) return;
    visible_ = false;
  }
  if (auto state = sdk_.lock())
    state->Record(AdsEventKind::BannerHidden, AdFormat::Banner, adUnitId_);
}

void BannerView::Destroy() {
  {
    std::lock_guard lock(mutex_);
    // The destructor calls Destroy() again; this check keeps liveBanners from dropping twice for
    // one banner.
    if (destroyed_) return;
    destroyed_ = true;
    visible_ = false;
  }
  auto state = sdk_.lock();
  if (!state) return;
  {
    std::lock_guard lock(state->mutex);
    --state->liveBanners;
  }
  state->Record(AdsEventKind::BannerDestroyed, AdFormat::Banner, adUnitId_);
}

bool BannerView::isLoaded() const {
  std::lock_guard lock(mutex_);
  return loaded_;
}

bool BannerView::isVisible() const {
  std::lock_guard lock(mutex_);
  return visible_;
}

bool BannerView::isDestroyed() const {
  std::lock_guard lock(mutex_);
  return destroyed_;
}

}  // namespace platform
