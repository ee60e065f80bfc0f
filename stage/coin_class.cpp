/*
 * Plays a coin's flight as a chain of tweens, each stage started by the completion of the one
 * before: scatter, fly near the collector, shrink into it, then pay out and recycle. Awake has to
 * run before SetUp, since the steps use the cached transform. The callbacks hold `this`, so the
 * coin must outlive the chain.
 */
#include "stage/coin_class.h"

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/object_pool.h"
#include "engine/random.h"
#include "engine/tween.h"
#include "stage/stage_manager.h"

namespace {

// Without a stage or collector the coin's own position is used, so the chain still runs to its
// end.
engine::Vector3 CollectorPosition(const engine::Vector3& fallback) {
  const StageManager* stage = StageManager::Instance;
  engine::Transform* collector = stage ? stage->_coinCollector.Get() : nullptr;
  return collector ? collector->position() : fallback;
}

}  // namespace

void CoinClass::Awake() { _mt = &transform(); }

void CoinClass::SetUp(float coinValue) {
  _coinValue = coinValue;
  CollectCoinScatter();
}

void CoinClass::CollectCoinScatter() {
  const engine::Vector3 p = _mt->position();
  const float dx = engine::Random::Range(-0.5f, 0.5f);
  const float dy = engine::Random::Range(-0.5f, 0.5f);
  _mt->SetLocalScale(engine::Vector3{0.0f, 0.0f, 0.0f});
  // The move carries the chain on; the scaling ends halfway through it.
  engine::DOMove(*_mt, engine::Vector3{p.x + dx, p.y + dy, p.z}, 1.0f)
      .SetEase(engine::Ease::OutExpo)
      .OnComplete([this] { OnScatterCoinComplete(); });
  engine::DOScale(*_mt, 1.0f, 0.5f).SetEase(engine::Ease::Linear);
}

void CoinClass::OnScatterCoinComplete() { CollectCoin(); }

void CoinClass::CollectCoin() {
  const engine::Vector3 c = CollectorPosition(_mt->position());
  const float dx = engine::Random::Range(-0.3f, 0.3f);
  const float dy = engine::Random::Range(-0.3f, 0.3f);
  engine::DOMove(*_mt, engine::Vector3{c.x + dx, c.y + dy, c.z}, 0.3f)
      .SetEase(engine::Ease::InOutSine)
      .OnComplete([this] { OnMoveToCollectComplete(); });
}

void CoinClass::OnMoveToCollectComplete() {
  _mt->SetLocalScale(engine::Vector3::one());
  // Looked up again, so a collector that has moved since the last stage is still met.
  const engine::Vector3 c = CollectorPosition(_mt->position());
  engine::DOMove(*_mt, c, 0.3f).SetEase(engine::Ease::Linear);
  engine::DOScale(*_mt, 0.0f, 0.3f).SetEase(engine::Ease::InOutSine).OnComplete([this] {
    OnCollectCoinComplete();
  });
}

void CoinClass::OnCollectCoinComplete() {
  AudioManager::Play("sfxIngameCoinChink");
  // The value is credited only here, before the coin returns to the pool.
  EventManager::AddCoinMethod(_coinValue);
  ObjectPool::Recycle(this);
}
