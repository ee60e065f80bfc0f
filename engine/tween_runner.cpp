#include "engine/tween_runner.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/graphic.h"
#include "engine/image.h"
#include "engine/slot_chain.h"
#include "engine/transform.h"

namespace engine {
namespace {

// Punch: a decaying swing that starts and ends at 0. elasticity 0 gives no back swing.
float PunchCurve(float t, int vibrato, float elasticity) {
  if (t <= 0.0f || t >= 1.0f) return 0.0f;
  const float swings = static_cast<float>(vibrato < 1 ? 1 : vibrato);
  float v = std::sin(t * swings * Mathf::PI) * (1.0f - t);
  if (v < 0.0f) v *= elasticity;
  return v;
}

template <class T>
T* As(ObjectId id) {
  return static_cast<T*>(Object::Find(id));
}

// A move's value goes where its kind says: the world position, the scale or the local one.
inline void WriteMove(Transform& tr, TweenRunner::Kind kind, Vector3 v) {
  if (kind == TweenRunner::Kind::Position) {
    tr.SetPosition(v);
  } else if (kind == TweenRunner::Kind::Scale) {
    tr.SetLocalScale(v);
  } else {
    tr.SetLocalPosition(v);
  }
}

// Where a move on every axis is at eased progress: from plus the change, as a lerp makes it.
inline Vector3 MovedTo(const TweenRunner::Data& d, float eased) {
  return {d.from[0] + d.to[0] * eased, d.from[1] + d.to[1] * eased, d.from[2] + d.to[2] * eased};
}

// The two curves most tweens run, worked out here as Evaluate works them out, so a step of
// one makes no call.
inline bool WorkedOutHere(Ease ease) {
  static_assert(static_cast<int>(Ease::Linear) == 0 && static_cast<int>(Ease::OutQuad) == 1);
  return static_cast<unsigned>(ease) <= 1u;
}

inline float Eased(Ease ease, float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return ease == Ease::Linear ? t : 1.0f - (1.0f - t) * (1.0f - t);
}

}  // namespace

TweenRunner::TweenRunner() {
  free_.reserve(256);
  live_.reserve(256 / 64);  // the first tweens' live bits, as their first slots
  killing_.reserve(16);
}

TweenRunner::~TweenRunner() { Clear(); }

Tween TweenRunner::Create(Kind kind, const Object* subject, ObjectId target, const float* to,
                          float duration, double gameNow, double realNow) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
    if (live_.size() * 64 < slots_.size()) live_.push_back(0);
  }
  live_[index / 64] |= std::uint64_t{1} << (index % 64);
  Data& d = slots_[index];
  const std::uint32_t generation = d.generation;
  d = Data{};
  d.generation = generation;
  d.alive = true;
  d.kind = kind;
  d.subject = subject ? subject->objectId() : ObjectId{};
  d.target = target;
  for (int k = 0; k < 4; ++k) d.to[k] = to ? to[k] : 0.0f;
  d.duration = duration < 0.0f ? 0.0f : duration;
  d.start[0] = gameNow;
  d.start[1] = realNow;
  Plan(d);
  Link(index);
  ++active_;
  return Tween(index, generation);
}

void TweenRunner::Plan(Data& d) {
  const bool everyAxis = d.axes == 7 && d.loopType != LoopType::Incremental;
  if (everyAxis && d.kind == Kind::Position) {
    d.path = Path::Position;
  } else if (everyAxis && d.kind == Kind::LocalPosition) {
    d.path = Path::LocalPosition;
  } else if (everyAxis && d.kind == Kind::Scale) {
    d.path = Path::Scale;
  } else if (d.kind == Kind::PunchScale || d.kind == Kind::PunchPosition) {
    d.path = Path::Punch;
  } else {
    d.path = Path::General;
  }
  // The product a step would work out: the float duration and the loop count as doubles.
  const double dur = d.duration;
  const int loops = d.loops == 0 ? 1 : d.loops;
  if (d.loops < 0) {
    d.finishAfter = std::numeric_limits<double>::infinity();
  } else if (dur <= 0.0) {
    d.finishAfter = -std::numeric_limits<double>::infinity();
  } else {
    d.finishAfter = dur * loops;
  }
}

float TweenRunner::Curve(Ease ease, float t) {
  const std::uint64_t key =
      (std::uint64_t{static_cast<std::uint32_t>(ease)} << 32) | std::bit_cast<std::uint32_t>(t);
  const std::uint32_t mixed = static_cast<std::uint32_t>(key ^ (key >> 27)) * 0x9E3779B1u;
  CurvePoint& point = curvePoints_[mixed >> 24];
  static_assert(kCurvePoints == 256, "the top byte of the mix picks the point");
  if (point.key != key) {
    point.key = key;
    point.value = Evaluate(ease, t);
  }
  return point.value;
}

TweenRunner::Data* TweenRunner::Get(Tween t) {
  if (t.generation() == 0 || t.index() >= slots_.size()) return nullptr;
  Data& d = slots_[t.index()];
  return (d.alive && d.generation == t.generation()) ? &d : nullptr;
}

const TweenRunner::Data* TweenRunner::Get(Tween t) const {
  return const_cast<TweenRunner*>(this)->Get(t);
}

bool TweenRunner::ReadStart(Data& d) {
  d.started = true;
  switch (d.kind) {
    case Kind::Position:
    case Kind::LocalPosition:
    case Kind::Scale:
    case Kind::PunchScale:
    case Kind::PunchPosition: {
      Transform* tr = As<Transform>(d.subject);
      if (!tr) return false;
      const Vector3 v = (d.kind == Kind::Position) ? tr->position()
                        : (d.kind == Kind::Scale || d.kind == Kind::PunchScale)
                            ? tr->localScale()
                            : tr->localPosition();
      d.from[0] = v.x;
      d.from[1] = v.y;
      d.from[2] = v.z;
      break;
    }
    case Kind::LocalRotation: {
      Transform* tr = As<Transform>(d.subject);
      if (!tr) return false;
      d.from[0] = tr->localRotation().angle;
      break;
    }
    case Kind::GraphicAlpha:
    case Kind::GraphicColor: {
      Graphic* g = As<Graphic>(d.subject);
      if (!g) return false;
      d.from[0] = g->color.r;
      d.from[1] = g->color.g;
      d.from[2] = g->color.b;
      d.from[3] = g->color.a;
      break;
    }
    case Kind::GroupAlpha: {
      CanvasGroup* g = As<CanvasGroup>(d.subject);
      if (!g) return false;
      d.from[0] = g->alpha;
      break;
    }
    case Kind::Fill: {
      Image* img = As<Image>(d.subject);
      if (!img) return false;
      d.from[0] = img->fillAmount;
      break;
    }
    case Kind::Value:
    case Kind::Delay:
      break;
  }
  if (d.kind != Kind::PunchScale && d.kind != Kind::PunchPosition) {
    if (d.relative) {
      for (int k = 0; k < 4; ++k) d.to[k] += d.from[k];
    }
    for (int k = 0; k < 4; ++k) d.to[k] -= d.from[k];  // from now on: the change
  }
  return true;
}

bool TweenRunner::Apply(Data& d, float t, int loopIndex, bool finished) {
  const bool incremental = d.loopType == LoopType::Incremental;
  auto lerp = [&](int k) {  // to holds the change since the start
    float v = d.from[k] + d.to[k] * t;
    if (incremental) v += d.to[k] * static_cast<float>(loopIndex);
    return v;
  };
  switch (d.kind) {
    case Kind::Position:
    case Kind::LocalPosition:
    case Kind::Scale: {
      Transform* tr = As<Transform>(d.subject);
      if (!tr) return false;
      // A move on every axis overwrites all of it: no world position to work out first.
      Vector3 cur = d.axes == 7                ? Vector3{}
                    : d.kind == Kind::Position ? tr->position()
                    : d.kind == Kind::Scale    ? tr->localScale()
                                               : tr->localPosition();
      if (d.axes & 1) cur.x = lerp(0);
      if (d.axes & 2) cur.y = lerp(1);
      if (d.axes & 4) cur.z = lerp(2);
      WriteMove(*tr, d.kind, cur);
      return true;
    }
    case Kind::PunchScale:
    case Kind::PunchPosition: {
      Transform* tr = As<Transform>(d.subject);
      if (!tr) return false;
      const float p = finished ? 0.0f : PunchCurve(t, d.vibrato, d.elasticity);
      const Vector3 v{d.from[0] + d.to[0] * p, d.from[1] + d.to[1] * p, d.from[2] + d.to[2] * p};
      if (d.kind == Kind::PunchScale) {
        tr->SetLocalScale(v);
      } else {
        tr->SetLocalPosition(v);
      }
      return true;
    }
    case Kind::LocalRotation: {
      Transform* tr = As<Transform>(d.subject);
      if (!tr) return false;
      tr->SetLocalRotation({lerp(0)});
      return true;
    }
    case Kind::GraphicAlpha: {
      Graphic* g = As<Graphic>(d.subject);
      if (!g) return false;
      g->color.a = lerp(3);
      return true;
    }
    case Kind::GraphicColor: {
      Graphic* g = As<Graphic>(d.subject);
      if (!g) return false;
      g->color = {lerp(0), lerp(1), lerp(2), lerp(3)};
      return true;
    }
    case Kind::GroupAlpha: {
      CanvasGroup* g = As<CanvasGroup>(d.subject);
      if (!g) return false;
      g->alpha = lerp(0);
      return true;
    }
    case Kind::Fill: {
      Image* img = As<Image>(d.subject);
      if (!img) return false;
      img->fillAmount = lerp(0);
      return true;
    }
    case Kind::Value:
      d.setter(lerp(0));  // may add tweens; d stays where it is
      return true;
    case Kind::Delay:
      return true;
  }
  return true;
}

// Inline: the frame's walk over the live slots makes one call a tween less. clocks: the game
// clock and the real one, as unscaled picks them.
[[gnu::always_inline]] inline void TweenRunner::Step(Data& d, std::uint32_t index,
                                                     const double* clocks) {
  const double elapsed = (clocks[d.unscaled] - d.start[d.unscaled]) - d.delay;
  if (elapsed < 0.0) return;
  if (!d.started && !ReadStart(d)) {
    Release(index);  // its subject is gone
    return;
  }
  // Past its last loop (or at once without a duration): the end state and OnComplete.
  if (elapsed >= d.finishAfter) {
    Finish(index, true);
    return;
  }
  const double dur = d.duration;
  int loopIndex = 0;
  double local = 1.0;
  if (dur > 0.0) {
    // elapsed >= 0 and dur > 0: the cast cuts to the same whole number floor gives.
    const double loopsGone = elapsed / dur;
    loopIndex = static_cast<int>(loopsGone);
    // In the first loop elapsed - 0 * dur is elapsed itself: the quotient is already there.
    local = loopIndex == 0 ? loopsGone : (elapsed - loopIndex * dur) / dur;
  }
  if (d.loopType == LoopType::Yoyo && (loopIndex & 1)) local = 1.0 - local;
  const float t = static_cast<float>(local);
  const float eased = WorkedOutHere(d.ease) ? Eased(d.ease, t) : Curve(d.ease, t);
  if (d.path == Path::General) {
    if (!Apply(d, eased, d.loopType == LoopType::Incremental ? loopIndex : 0, false)) {
      if (slots_[index].alive && slots_[index].generation == d.generation) Release(index);
    }
    return;
  }
  // Every other path moves a transform: that write is made here, as Apply makes it.
  Transform* tr = As<Transform>(d.subject);
  if (!tr) {
    Release(index);  // its subject is gone
    return;
  }
  if (d.path == Path::Position) {  // most steps are world moves
    tr->SetPosition(MovedTo(d, eased));
  } else if (d.path == Path::LocalPosition) {
    tr->SetLocalPosition(MovedTo(d, eased));
  } else if (d.path == Path::Scale) {
    tr->SetLocalScale(MovedTo(d, eased));
  } else {
    const float p = PunchCurve(eased, d.vibrato, d.elasticity);
    const Vector3 v{d.from[0] + d.to[0] * p, d.from[1] + d.to[1] * p, d.from[2] + d.to[2] * p};
    if (d.kind == Kind::PunchScale) {
      tr->SetLocalScale(v);
    } else {
      tr->SetLocalPosition(v);
    }
  }
}

// Jumps to the end state; with complete, runs OnComplete after the slot is freed.
void TweenRunner::Finish(std::uint32_t index, bool complete) {
  Data& d = slots_[index];
  const std::uint32_t generation = d.generation;
  bool ok = d.started || ReadStart(d);
  if (ok) {
    const int loops = d.loops <= 0 ? 1 : d.loops;
    float t = 1.0f;
    if (d.loopType == LoopType::Yoyo && loops % 2 == 0) t = 0.0f;
    ok = Apply(d, t, d.loopType == LoopType::Incremental ? loops - 1 : 0, true);
  }
  Data& again = slots_[index];
  if (!again.alive || again.generation != generation) return;  // killed by its own setter
  Action done = std::move(again.onComplete);
  Release(index);
  if (complete && ok && done) done();
}

void TweenRunner::Link(std::uint32_t index) {
  Data& d = slots_[index];
  auto* go = static_cast<GameObject*>(Object::Find(d.target));
  if (!go) return;
  d.linked = true;
  slot_chain::Append(slots_, &Data::prevOfTarget, &Data::nextOfTarget, go->tweenHead_,
                     go->tweenTail_, index);
}

void TweenRunner::Unlink(std::uint32_t index) {
  Data& d = slots_[index];
  if (!d.linked) return;
  d.linked = false;
  auto* go = static_cast<GameObject*>(Object::Find(d.target));  // null once it is gone
  slot_chain::Unlink(slots_, &Data::prevOfTarget, &Data::nextOfTarget,
                     go ? &go->tweenHead_ : nullptr, go ? &go->tweenTail_ : nullptr, index);
}

void TweenRunner::SetTarget(Tween t, ObjectId target) {
  Data* d = Get(t);
  if (!d) return;
  Unlink(t.index());
  d->target = target;
  Link(t.index());
}

void TweenRunner::Release(std::uint32_t index) {
  Data& d = slots_[index];
  if (!d.alive) return;
  Unlink(index);
  d.alive = false;
  live_[index / 64] &= ~(std::uint64_t{1} << (index % 64));
  if (++d.generation == 0) d.generation = 1;
  d.onComplete = nullptr;
  d.setter = nullptr;
  free_.push_back(index);
  --active_;
}

void TweenRunner::Advance(double gameNow, double realNow) {
  ++depth_;
  const double clocks[2]{gameNow, realNow};
  // Slot order over the slots there were when the walk began, a word of live bits at a time;
  // the word is read again after each step, as a step may start or end tweens anywhere. A
  // word's slots are one block, which stays where it is while steps add slots.
  static_assert(StableSlots<Data>::kBlockSize == 64, "a word of live bits a block");
  const std::size_t n = slots_.size();
  const std::size_t words = (n + 63) / 64;
  for (std::size_t w = 0; w < words; ++w) {
    // The last word keeps only the bits of the slots there were.
    const std::size_t inWord = n - w * 64;
    const std::uint64_t walked =
        inWord >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << inWord) - 1;
    Data* block = slots_.block(w);
    std::uint64_t bits = live_[w] & walked;
    while (bits != 0) {
      const int b = std::countr_zero(bits);
      Step(block[b], static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(b)), clocks);
      bits = live_[w] & walked & ~((std::uint64_t{2} << b) - 1);  // the bits past this one
    }
  }
  --depth_;
}

void TweenRunner::Kill(Tween t, bool complete) {
  if (!Get(t)) return;
  if (complete) {
    Finish(t.index(), true);
  } else {
    Release(t.index());
  }
}

int TweenRunner::KillTarget(ObjectId target, bool complete) {
  if (target.generation == 0) return 0;
  if (!complete) {
    // Only this target's tweens, freed in slot order as a walk over every slot frees them.
    auto* go = static_cast<GameObject*>(Object::Find(target));
    if (!go) return 0;
    killing_.clear();
    for (std::uint32_t i = go->tweenHead_; i != kNoSlot; i = slots_[i].nextOfTarget) {
      killing_.push_back(i);
    }
    std::sort(killing_.begin(), killing_.end());
    for (std::uint32_t i : killing_) Release(i);
    return static_cast<int>(killing_.size());
  }
  // Completing runs OnComplete callbacks, which may start tweens on this target again.
  int killed = 0;
  const std::size_t n = slots_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Data& d = slots_[i];
    if (!d.alive || !(d.target == target)) continue;
    ++killed;
    if (complete) {
      Finish(static_cast<std::uint32_t>(i), true);
    } else {
      Release(static_cast<std::uint32_t>(i));
    }
  }
  return killed;
}

void TweenRunner::Clear() {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].alive) Release(static_cast<std::uint32_t>(i));
  }
}

}  // namespace engine
