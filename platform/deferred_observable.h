#pragma once

#include <functional>
#include <utility>

namespace platform {

// The handle a subscription gives back. Dispose() runs the source's undo once; a source
// with nothing to undo hands back an empty handle, whose Dispose() does nothing.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> onDispose) : onDispose_(std::move(onDispose)) {}

  void Dispose() {
    std::function<void()> undo = std::exchange(onDispose_, nullptr);
    if (undo) undo();
  }

 private:
  std::function<void()> onDispose_;
};

// An observable that does nothing until it is subscribed: each Subscribe runs the source
// again, with that subscriber's own observer. The source decides the thread its observer
// is called on (a completion of an SDK may call it on the SDK's thread).
template <class T>
class DeferredObservable {
 public:
  struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void()> onCompleted;

    void Next(const T& value) const {
      if (onNext) onNext(value);
    }
    void Completed() const {
      if (onCompleted) onCompleted();
    }
  };
  using Source = std::function<Subscription(Observer)>;

  explicit DeferredObservable(Source source) : source_(std::move(source)) {}

  Subscription Subscribe(std::function<void(const T&)> onNext = {},
                         std::function<void()> onCompleted = {}) const {
    if (!source_) return Subscription{};
    return source_(Observer{std::move(onNext), std::move(onCompleted)});
  }

 private:
  Source source_;
};

}  // namespace platform
