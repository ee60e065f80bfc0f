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

namespace platform {

// What the SDK and its ad objects share (internal to the ads stand-in).
struct AdsSdk::State {
  using Clock = std::chrono::steady_clock;

  mutable std::mutex mutex;
  std::condition_variable wake;  // the worker: new job or stop
  std::condition_variable idle;  // WaitIdle: a job finished
  AdsSettings settings;
  std::mt19937_64 random;
  std::vector<AdsEvent> events;
  std::shared_ptr<const AdsSdk::Listener> listener;
  bool initialized = false;
  int liveBanners = 0;
  std::map<std::pair<Clock::time_point, std::uint64_t>,
           std::pair<AdsCallbackThread, std::function<void()>>>
      jobs;
  std::uint64_t nextJob = 0;
  int running = 0;
  bool stop = false;
  std::thread worker;

  // Keeps the event and tells the listener (call without the lock held).
  void Record(AdsEventKind kind, AdFormat format, const std::string& unit);
  // Under the lock: one fill draw.
  bool DrawFillLocked();
  // Under the lock: is the id the configured one for that format, and does the load fill?
  bool DecideFillLocked(AdFormat format, const std::string& unit, bool& knownUnit);
  // Runs fn after `delay` seconds on `thread` (main: through the dispatcher).
  void Deliver(double delaySeconds, AdsCallbackThread thread, std::function<void()> fn);
  void WorkerLoop();
};

}  // namespace platform
