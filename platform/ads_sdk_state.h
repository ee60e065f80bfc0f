#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ads_sdk.h"
#include "platform/callback_worker.h"

namespace platform {

// What the SDK and its ad objects share (internal to the ads stand-in).
struct AdsSdk::State {
  using Clock = std::chrono::steady_clock;

  mutable std::mutex mutex;
  AdsSettings settings;
  std::mt19937_64 random;
  std::vector<AdsEvent> events;
  std::shared_ptr<const AdsSdk::Listener> listener;
  bool initialized = false;
  int liveBanners = 0;
  // The SDK's own thread, made with the SDK and stopped with it (the ad objects may keep
  // the state longer; what they ask for after that is dropped).
  std::unique_ptr<CallbackWorker> worker;

  // Keeps the event and tells the listener (call without the lock held).
  void Record(AdsEventKind kind, AdFormat format, const std::string& unit);
  // Under the lock: one fill draw.
  bool DrawFillLocked();
  // Under the lock: is the id the configured one for that format, and does the load fill?
  bool DecideFillLocked(AdFormat format, const std::string& unit, bool& knownUnit);
  // Runs fn after `delay` seconds on `thread` (main: through the dispatcher).
  void Deliver(double delaySeconds, AdsCallbackThread thread, std::function<void()> fn);
};

}  // namespace platform
