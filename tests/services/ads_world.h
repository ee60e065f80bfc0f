#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/game_object.h"
#include "platform/ads_sdk.h"
#include "platform/ads_settings.h"
#include "platform/main_thread_dispatcher.h"
#include "services/ads_controller.h"
#include "tests/support/world.h"

namespace test {

// A fresh engine with the main-thread dispatcher draining in its frames, and a local ads
// SDK whose outcome a case scripts. Ad owners are pointed at that SDK and its unit ids.
class AdsWorldTest : public WorldTest {
 protected:
  static constexpr const char* kBannerId = "unit-banner";
  static constexpr const char* kInterstitialId = "unit-interstitial";
  static constexpr const char* kRewardedId = "unit-rewarded";

  AdsWorldTest() {
    platform::MainThreadDispatcher::Instance().Clear();
    platform::MainThreadDispatcher::Instance().Attach(world.engine());
    UseSdk(Settings());
  }
  ~AdsWorldTest() override {
    sdk.reset();  // the worker stops; what it had not delivered is dropped
    platform::MainThreadDispatcher::Instance().Clear();
  }

  // Filled at once on the main thread unless a case says otherwise.
  static platform::AdsSettings Settings() {
    platform::AdsSettings s;
    s.android.bannerId = kBannerId;
    s.android.interstitialId = kInterstitialId;
    s.android.rewardedId = kRewardedId;
    return s;
  }
  void UseSdk(const platform::AdsSettings& settings) {
    sdk = std::make_unique<platform::AdsSdk>(settings);
  }
  void Configure(com::tavrilo::ads::AdsController& ads) {
    ads._sdk = sdk.get();
    ads._androidAdsId = AdsSetting("unit-app", kBannerId, kInterstitialId, kRewardedId);
  }
  template <class T>
  T* MakeOwner(const char* name, engine::GameObject* parent = nullptr) {
    T* owner = world.Create(name, parent)->template AddComponent<T>();
    Configure(owner->_adsController);
    return owner;
  }

  // Every completion due has run: the worker's, then what they handed to the main thread
  // (a shown ad's reward, then the load it asks for, then that load's completion).
  void Settle() {
    for (int i = 0; i < 4; ++i) {
      sdk->WaitIdle();
      world.StepFrames(1);
    }
  }
  std::size_t Count(platform::AdsEventKind kind, platform::AdFormat format) const {
    return sdk->Count(kind, format);
  }

  std::unique_ptr<platform::AdsSdk> sdk;
};

}  // namespace test
