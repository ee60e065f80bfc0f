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
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/action.h"
#include "platform/ads_sdk.h"
#include "platform/callback_worker.h"
#include "platform/main_thread_dispatcher.h"

namespace platform {

// What the SDK and its ad objects share (internal to the ads stand-in).
struct AdsSdk::State {
  using Clock = std::chrono::steady_clock;

  mutable std::mutex mutex;
  AdsSettings settings;
  std::mt19937_64 random;
  // What happened, in order: the ids are the kept ones below, so a record copies no text.
  struct Recorded {
    AdsEventKind kind;
    AdFormat format;
    const std::string* unit;
  };
  // The latest kKeptEvents, as a ring once full: events[(firstEvent + i) % size] is the
  // i-th oldest. A long session's record stays the same size.
  static constexpr std::size_t kKeptEvents = 1024;
  std::vector<Recorded> events;
  std::size_t firstEvent = 0;
  // Every ad-unit id asked for, kept for the SDK's life (ads hold theirs as well).
  std::vector<std::shared_ptr<const std::string>> units;
  std::shared_ptr<const AdsSdk::Listener> listener;
  bool initialized = false;
  int liveBanners = 0;
  // The SDK's own thread, made with the SDK and stopped with it (the ad objects may keep
  // the state longer; what they ask for after that is dropped).
  std::unique_ptr<CallbackWorker> worker;

  // Keeps the event and tells the listener (call without the lock held).
  void Record(AdsEventKind kind, AdFormat format, std::string_view unit);
  // The kept copy of an id, made the first time it is asked for.
  std::shared_ptr<const std::string> Unit(std::string_view unit);
  const std::shared_ptr<const std::string>& UnitLocked(std::string_view unit);
  // Under the lock: one fill draw.
  bool DrawFillLocked();
  // Under the lock: is the id the configured one for that format, and does the load fill?
  bool DecideFillLocked(AdFormat format, std::string_view unit, bool& knownUnit);
  // Runs fn after `delay` seconds on `thread` (main: through the dispatcher, which keeps a
  // small callable in its own room).
  template <class Fn>
  void Deliver(double delaySeconds, AdsCallbackThread thread, Fn&& fn) {
    if (thread == AdsCallbackThread::Main && delaySeconds <= 0.0) {
      MainThreadDispatcher::Instance().Post(engine::Action(std::forward<Fn>(fn)));
      return;
    }
    DeliverLater(delaySeconds, thread, std::function<void()>(std::forward<Fn>(fn)));
  }
  void DeliverLater(double delaySeconds, AdsCallbackThread thread, std::function<void()> fn);
};

}  // namespace platform
