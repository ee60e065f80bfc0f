#include "app/hud_looks.h"

#include <algorithm>

#include "app/look_writes.h"
#include "engine/ease.h"
#include "stage/stage_manager.h"
#include "stage/stage_rules.h"

namespace app {

namespace {

// Seconds of the intro's pop-in and of its drop at the end.
constexpr float kCardIn = 0.3f;
constexpr float kCardOut = 0.3f;

}  // namespace

// Asked every frame, and nearly every frame the card is away. The rest (the state's index
// found once per animator, the card in its intro) is out of line and called last, so the
// frames without it keep no registers for its calls.
void IntroCardLook::LateUpdate() {
  const engine::Animator* anim = _anim.Get();
  engine::CanvasGroup* group = _group.Get();
  engine::GameObject* card = _card.Get();
  if (anim == nullptr || group == nullptr || card == nullptr) return;
  if (!(anim->objectId() == _states)) return LearnAndDraw(*anim, *group, *card);
  Draw(*anim, *group, *card);
}

void IntroCardLook::Draw(const engine::Animator& anim, engine::CanvasGroup& group,
                         engine::GameObject& card) {
  if (anim.IsInState(_intro)) return DrawIntro(anim, group, card);
  group.alpha = 0.0f;
}

void IntroCardLook::LearnAndDraw(const engine::Animator& anim, engine::CanvasGroup& group,
                                 engine::GameObject& card) {
  _states = anim.objectId();
  _intro = anim.StateIndex("Intro");
  Draw(anim, group, card);
}

void IntroCardLook::DrawIntro(const engine::Animator& anim, engine::CanvasGroup& group,
                              engine::GameObject& card) {
  const float t = anim.stateTime();
  const float length = _seconds;
  float scale = 1.0f;
  float alpha = 1.0f;
  if (t < kCardIn) {
    scale = engine::Evaluate(engine::Ease::OutBack, t / kCardIn);
  } else if (t > length - kCardOut) {
    const float k = std::clamp((length - t) / kCardOut, 0.0f, 1.0f);
    scale = 0.6f + 0.4f * k;
    alpha = k;
  }
  group.alpha = alpha;
  SetLocalScaleIfChanged(card.transform(), engine::Vector3{scale, scale, 1.0f});
}

void TimedStageOnly::LateUpdate() {
  const StageManager* stage = StageManager::Instance;
  const bool timed = stage != nullptr && StageRules::IsTimed(stage->CurRandomGameModeVariety);
  engine::GameObject* target = _target.Get();
  if (target != nullptr && target->activeSelf() != timed) target->SetActive(timed);
}

void ShownWhenOtherHidden::LateUpdate() {
  const engine::GameObject* other = _other.Get();
  engine::GameObject* target = _target.Get();
  if (other == nullptr || target == nullptr) return;
  const bool shown = !other->activeSelf();
  if (target->activeSelf() != shown) target->SetActive(shown);
}

void BurstOnShow::OnEnable() {
  if (engine::ParticleSystem* p = _particles.Get()) p->Play();
}

void BurstOnShow::LateUpdate() {
  const engine::ParticleSystem* p = _particles.Get();
  if (p == nullptr || !p->isPlaying()) gameObject().SetActive(false);
}

}  // namespace app
