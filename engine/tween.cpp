/*
 * Turns the DO* calls into slots of the current engine's TweenRunner and lets the returned handles
 * reach them again. Make creates the slot, stamped with both clocks, and the helpers then fill in
 * what a kind needs beyond its end values. Creating a tween writes nothing to its object; the
 * runner reads the start value and applies the curve later. Setters look their slot up afresh, so
 * a stale handle or a missing engine makes them do nothing.
 */
#include "engine/tween.h"

#include "engine/canvas_group.h"
#include "engine/engine_impl.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "engine/transform.h"

namespace engine {
namespace {

using Kind = TweenRunner::Kind;

TweenRunner* Runner() {
  Engine::Impl* im = CurrentImpl();
  return im ? &im->tweens : nullptr;
}

TweenRunner::Data* DataOf(Tween t) {
  TweenRunner* r = Runner();
  return r ? r->Get(t) : nullptr;
}

// subject is the object the tween writes to, target the one DOKill finds it by. Values not given
// stay 0, and without an engine the handle has generation 0, which the runner never resolves.
Tween Make(Kind kind, const Object* subject, const GameObject* target,
           std::initializer_list<float> to, float seconds) {
  Engine::Impl* im = CurrentImpl();
  if (!im) return {};
  float values[4]{};
  int k = 0;
  for (float v : to) {
    if (k < 4) values[k++] = v;
  }
  return im->tweens.Create(kind, subject, target ? target->objectId() : ObjectId{}, values, seconds,
                           im->time, im->unscaledTime);
}

Tween MakeMove(Kind kind, Transform& t, Vector3 to, float seconds, std::uint8_t axes) {
  Tween tw = Make(kind, &t, &t.gameObject(), {to.x, to.y, to.z}, seconds);
  if (auto* d = DataOf(tw)) {
    d->axes = axes;
    // Create planned the slot before the mask was set, so it is planned again. Bits 1, 2 and 4
    // stand for x, y and z: 7 can take a direct path, while 1 takes the general one, which reads
    // the current vector and replaces x alone.
    TweenRunner::Plan(*d);
  }
  return tw;
}

Tween MakeFade(const Graphic& g, float toAlpha, float seconds) {
  // The runner keeps a graphic's colour as r, g, b, a and fades slot 3, so the alpha goes there.
  return Make(Kind::GraphicAlpha, &g, &g.gameObject(), {0, 0, 0, toAlpha}, seconds);
}

Tween MakePunch(Kind kind, Transform& t, Vector3 punch, float seconds, int vibrato,
                float elasticity) {
  Tween tw = Make(kind, &t, &t.gameObject(), {punch.x, punch.y, punch.z}, seconds);
  if (auto* d = DataOf(tw)) {
    d->vibrato = vibrato;
    d->elasticity = elasticity < 0.0f ? 0.0f : (elasticity > 1.0f ? 1.0f : elasticity);
    // The ease bends time before the punch curve sees it; Linear keeps the swings evenly spaced.
    d->ease = Ease::Linear;
  }
  return tw;
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
  if (auto* d = DataOf(*this)) d->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto* d = DataOf(*this)) d->delay = seconds < 0.0f ? 0.0f : seconds;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* d = DataOf(*this)) {
    // Zero plays count as one and negative counts become -1, endless. Plan must follow, as it
    // works out the finish time (0.5 s played 3 times ends at 1.5 s) and Incremental rules out the
    // direct move paths.
    d->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    d->loopType = type;
    TweenRunner::Plan(*d);
  }
  return *this;
}

Tween& Tween::OnComplete(Action onComplete) {
  if (auto* d = DataOf(*this)) d->onComplete = std::move(onComplete);
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (auto* d = DataOf(*this)) d->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (auto* d = DataOf(*this)) {
    // Starting turns the end value into a change from the start, so the flag would come too late
    // after that.
    if (!d->started) d->relative = relative;
  }
  return *this;
}

Tween& Tween::SetTarget(GameObject* target) {
  if (DataOf(*this)) {
    if (Engine::Impl* im = CurrentImpl())
      im->tweens.SetTarget(*this, target ? target->objectId() : ObjectId{});
  }
  return *this;
}

void Tween::Kill(bool complete) {
  if (TweenRunner* r = Runner()) r->Kill(*this, complete);
}

bool Tween::IsActive() const { return DataOf(*this) != nullptr; }

bool Tween::IsPlaying() const {
  auto* d = DataOf(*this);
  // started is set when the runner first steps the tween past its delay, not at the moment the
  // delay runs out.
  return d && d->started;
}

float Tween::Duration() const {
  auto* d = DataOf(*this);
  return d ? d->duration : 0.0f;
}

float Tween::Elapsed() const {
  auto* d = DataOf(*this);
  Engine::Impl* im = CurrentImpl();
  if (!d || !im) return 0.0f;
  // Both start times were taken at creation, so either clock works: started at 10, now 12.5, delay
  // 1 gives 1.5.
  const double e =
      (d->unscaled ? im->unscaledTime - d->start[1] : im->time - d->start[0]) - d->delay;
  return e < 0.0 ? 0.0f : static_cast<float>(e);
}

Tween DOMove(Transform& t, Vector3 to, float s) { return MakeMove(Kind::Position, t, to, s, 7); }
Tween DOMoveX(Transform& t, float to, float s) {
  return MakeMove(Kind::Position, t, {to, 0, 0}, s, 1);
}
Tween DOMoveY(Transform& t, float to, float s) {
  return MakeMove(Kind::Position, t, {0, to, 0}, s, 2);
}
Tween DOLocalMove(Transform& t, Vector3 to, float s) {
  return MakeMove(Kind::LocalPosition, t, to, s, 7);
}
Tween DOLocalMoveX(Transform& t, float to, float s) {
  return MakeMove(Kind::LocalPosition, t, {to, 0, 0}, s, 1);
}
Tween DOLocalMoveY(Transform& t, float to, float s) {
  return MakeMove(Kind::LocalPosition, t, {0, to, 0}, s, 2);
}
Tween DOScale(Transform& t, Vector3 to, float s) { return MakeMove(Kind::Scale, t, to, s, 7); }
Tween DOScale(Transform& t, float to, float s) {
  return MakeMove(Kind::Scale, t, {to, to, to}, s, 7);
}
Tween DOLocalRotate(Transform& t, float toDegrees, float s) {
  // The angle is interpolated as a plain number, not the shortest way: a start of 350 and an end
  // of 10 turns by -340.
  return Make(Kind::LocalRotation, &t, &t.gameObject(), {toDegrees}, s);
}
Tween DOPunchScale(Transform& t, Vector3 punch, float s, int vibrato, float elasticity) {
  return MakePunch(Kind::PunchScale, t, punch, s, vibrato, elasticity);
}
Tween DOPunchPosition(Transform& t, Vector3 punch, float s, int vibrato, float elasticity) {
  return MakePunch(Kind::PunchPosition, t, punch, s, vibrato, elasticity);
}
Tween DOFade(Image& g, float a, float s) { return MakeFade(g, a, s); }
Tween DOFade(Text& g, float a, float s) { return MakeFade(g, a, s); }
Tween DOFade(SpriteRenderer& g, float a, float s) { return MakeFade(g, a, s); }
Tween DOFade(CanvasGroup& g, float a, float s) {
  return Make(Kind::GroupAlpha, &g, &g.gameObject(), {a}, s);
}
Tween DOColor(Image& g, Color c, float s) {
  return Make(Kind::GraphicColor, &g, &g.gameObject(), {c.r, c.g, c.b, c.a}, s);
}
Tween DOColor(Text& g, Color c, float s) {
  return Make(Kind::GraphicColor, &g, &g.gameObject(), {c.r, c.g, c.b, c.a}, s);
}
Tween DOFillAmount(Image& g, float to, float s) {
  return Make(Kind::Fill, &g, &g.gameObject(), {to}, s);
}

Tween DOValue(float from, float to, float seconds, Action1<float> setter, GameObject* target) {
  Tween tw = Make(Kind::Value, nullptr, target, {to}, seconds);
  if (auto* d = DataOf(tw)) {
    // With no subject to read, the runner leaves from as set here; on starting, 5 to 8 becomes a
    // change of 3.
    d->from[0] = from;
    d->setter = std::move(setter);
  }
  return tw;
}

Tween DOVirtualDelay(float seconds, Action onComplete, GameObject* target) {
  Tween tw = Make(Kind::Delay, nullptr, target, {}, seconds);
  tw.OnComplete(std::move(onComplete));
  return tw;
}

int DOKill(GameObject& target, bool complete) {
  TweenRunner* r = Runner();
  return r ? r->KillTarget(target.objectId(), complete) : 0;
}

int DOKill(Transform& target, bool complete) { return DOKill(target.gameObject(), complete); }

int DOKillSubtree(GameObject& root, bool complete) {
  int n = DOKill(root, complete);
  Transform& t = root.transform();
  // The child count is read on each pass, since completing a tween can run callbacks that change
  // the tree.
  for (int i = 0; i < t.childCount(); ++i)
    n += DOKillSubtree(t.GetChild(i)->gameObject(), complete);
  return n;
}

int ActiveTweenCount() {
  TweenRunner* r = Runner();
  return r ? r->activeCount() : 0;
}

}  // namespace engine
