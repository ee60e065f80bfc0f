/*
 * Gives components their enabled flag, routines and delayed calls by forwarding to the scene and
 * to the runners held in the engine. Both are reached through the owning object, so on a component
 * without one, starts and cancels do nothing and queries answer false.
 */
#include "engine/component.h"

#include <string>

#include "engine/engine.h"
#include "engine/engine_impl.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace engine {
namespace {
// Follows gameObject() without a check, so callers test gameObject_ first.
Engine::Impl& ImplOf(const Component& c) { return c.gameObject().scene().engine().impl(); }
}  // namespace

void Component::FixedUpdate() {}
void Component::Update() {}
void Component::LateUpdate() {}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the sync, so the scene sees the new value. Without an object the flag is still
  // kept.
  enabled_ = enabled;
  if (gameObject_) gameObject_->scene().SyncComponent(*this);
}

bool Component::isActiveAndEnabled() const {
  return gameObject_ && gameObject_->activeInHierarchy() && enabled_;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!gameObject_) return {};
  // The whole hierarchy counts here, but enabled_ doesn't: a disabled component on an active
  // object can start routines.
  if (!gameObject_->activeInHierarchy()) {
    Log::Warning("StartCoroutine: \"" + gameObject_->name() +
                 "\" is inactive, the routine does not start");
    return {};
  }
  return ImplOf(*this).routines.Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
  if (gameObject_ && handle) ImplOf(*this).routines.Stop(handle.id());
}

void Component::StopAllCoroutines() {
  if (gameObject_) ImplOf(*this).routines.StopAll(*this);
}

void Component::Invoke(std::string_view name, float delaySeconds, Action fn) {
  if (!gameObject_) return;
  Engine::Impl& im = ImplOf(*this);
  // The runner gets a due time, not a delay: at time 10, a delay of 2.5 is due at 12.5. The rate
  // of 0 goes with the false that asks for a single call.
  im.invokes.Add(*this, name, im.time + delaySeconds, 0.0f, false, std::move(fn));
}

void Component::InvokeRepeating(std::string_view name, float delaySeconds, float rateSeconds,
                                Action fn) {
  if (!gameObject_) return;
  Engine::Impl& im = ImplOf(*this);
  if (rateSeconds <= 0.0f) {
    Log::Warning("InvokeRepeating: rate must be above 0; \"" + std::string(name) + "\" runs once");
    im.invokes.Add(*this, name, im.time + delaySeconds, 0.0f, false, std::move(fn));
    return;
  }
  im.invokes.Add(*this, name, im.time + delaySeconds, rateSeconds, true, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) {
  if (gameObject_) ImplOf(*this).invokes.Cancel(*this, name);
}

void Component::CancelInvoke() {
  if (gameObject_) ImplOf(*this).invokes.CancelAll(*this);
}

bool Component::IsInvoking(std::string_view name) const {
  return gameObject_ && ImplOf(*this).invokes.IsInvoking(*this, name);
}

bool Component::IsInvoking() const {
  return gameObject_ && ImplOf(*this).invokes.IsInvoking(*this);
}

}  // namespace engine
