#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/action.h"
#include "engine/ease.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace engine {

// Storage and stepping of every tween of an engine: slots with generations, reused through
// a free list, so steady play makes no heap allocations.
class TweenRunner {
 public:
  enum class Kind : std::uint8_t {
    Position,
    LocalPosition,
    Scale,
    LocalRotation,
    PunchScale,
    PunchPosition,
    GraphicAlpha,
    GraphicColor,
    GroupAlpha,
    Fill,
    Value,
    Delay
  };

  struct Data {
    std::uint32_t generation = 1;
    bool alive = false;
    bool started = false;  // past its delay, start value read
    Kind kind = Kind::Value;
    std::uint8_t axes = 7;  // bit 0 x, 1 y, 2 z (moves on one axis)
    ObjectId target;        // GameObject that DOKill finds it by
    ObjectId subject;       // what it writes to (Transform, Graphic, CanvasGroup)
    float from[4]{};
    float to[4]{};
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool relative = false;
    bool fromSet = false;  // DOValue: start value given
    int vibrato = 10;
    float elasticity = 1.0f;
    double startGame = 0.0;
    double startReal = 0.0;
    Action onComplete;
    Action1<float> setter;
    std::uint32_t prevOfTarget = kNoSlot;  // the target's other live tweens
    std::uint32_t nextOfTarget = kNoSlot;
    bool linked = false;
  };
  static constexpr std::uint32_t kNoSlot = ~std::uint32_t{0};

  TweenRunner();
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;
  // subject: what it writes to (may be null for values and delays); now: the engine's clock.
  Tween Create(Kind kind, const Object* subject, ObjectId target, const float* to, float duration,
               double gameNow, double realNow);
  Data* Get(Tween t);
  const Data* Get(Tween t) const;
  void Advance(double gameTime, double realTime);
  void Kill(Tween t, bool complete);
  int KillTarget(ObjectId target, bool complete);
  void SetTarget(Tween t, ObjectId target);
  int activeCount() const { return active_; }
  void Clear();

 private:
  bool Apply(Data& d, float t, int loopIndex, bool finished);  // false: subject is gone
  bool ReadStart(Data& d);
  void Step(std::uint32_t index, double gameNow, double realNow);
  void Finish(std::uint32_t index, bool complete);
  void Release(std::uint32_t index);
  // Each target keeps its tweens linked, so killing them costs what that target has.
  void Link(std::uint32_t index);
  void Unlink(std::uint32_t index);

  // Slots in blocks of 64 that never move (a setter may add tweens while one is applied),
  // found with a shift and a mask.
  class Slots {
   public:
    Data& operator[](std::size_t i) { return blocks_[i >> kShift][i & kMask]; }
    const Data& operator[](std::size_t i) const { return blocks_[i >> kShift][i & kMask]; }
    std::size_t size() const { return size_; }
    void emplace_back() {
      if ((size_ & kMask) == 0) blocks_.push_back(std::make_unique<Data[]>(kMask + 1));
      ++size_;
    }

   private:
    static constexpr std::size_t kShift = 6;
    static constexpr std::size_t kMask = (std::size_t{1} << kShift) - 1;
    std::vector<std::unique_ptr<Data[]>> blocks_;
    std::size_t size_ = 0;
  };
  Slots slots_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint64_t> live_;     // one bit a slot: a frame's walk skips the free ones
  std::vector<std::uint32_t> killing_;  // scratch: one target's tweens, in slot order
  int active_ = 0;
  int depth_ = 0;
};

}  // namespace engine
