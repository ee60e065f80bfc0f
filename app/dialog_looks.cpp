/*
 * Every LateUpdate here reads animator, dialog or text state and writes the matching opacity,
 * scale, position or visibility. The looks share no state and need no order among themselves. A
 * missing animator leaves the dialog's group as it was, but puts an avatar back in its resting
 * pose.
 */
#include "app/dialog_looks.h"

#include <algorithm>
#include <cmath>

#include "app/look_writes.h"
#include "engine/ease.h"
#include "engine/graphic.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "screens/ui_dialog_manager.h"

namespace app {

void DialogFadeLook::LateUpdate() {
  const engine::Animator* anim = _anim.Get();
  engine::CanvasGroup* group = _group.Get();
  if (anim == nullptr || group == nullptr) return;
  const float t = std::clamp(anim->normalizedTime(), 0.0f, 1.0f);
  // States not named below keep these values: opaque and taking taps.
  float alpha = 1.0f;
  bool blocks = true;
  if (anim->IsInState("Show")) {
    alpha = engine::Evaluate(engine::Ease::OutQuad, t);
  } else if (anim->IsInState("FadeOut")) {
    alpha = 1.0f - engine::Evaluate(engine::Ease::InQuad, t);
    blocks = false;
  } else if (anim->IsInState("Gone")) {
    alpha = 0.0f;
    blocks = false;
  }
  group->alpha = alpha;
  group->blocksRaycasts = blocks;
}

void AvatarPopLook::LateUpdate() {
  const engine::Animator* anim = _anim.Get();
  float k = 1.0f;
  float rise = 0.0f;
  if (anim != nullptr && anim->IsInState("AvatarAppear")) {
    const float t = std::clamp(anim->normalizedTime(), 0.0f, 1.0f);
    // Scale runs from 0.7 to 1; OutBack overshoots 1 before it settles.
    k = 0.7f + 0.3f * engine::Evaluate(engine::Ease::OutBack, t);
    rise = -0.3f * (1.0f - engine::Evaluate(engine::Ease::OutQuad, t));
  }
  SetLocalScaleIfChanged(transform(), engine::Vector3{k, k, 1.0f});
  engine::Vector3 p = transform().localPosition();
  p.y = rise;
  SetLocalPositionIfChanged(transform(), p);
}

void PromptBlink::LateUpdate() {
  engine::Text* prompt = _prompt.Get();
  const UIDialogManager* dialogs = _dialogs.Get();
  if (prompt == nullptr) return;
  _time += engine::Time::unscaledDeltaTime();
  const bool ready = dialogs != nullptr && dialogs->enableNextText;
  // The cosine is mapped to 0..1, so alpha swings between 0.45 and 1, one blink taking 2π/6, about
  // 1.05 seconds.
  prompt->color.a = ready ? 0.45f + 0.55f * (0.5f + 0.5f * std::cos(_time * 6.0f)) : 1.0f;
}

void NameTagLook::LateUpdate() {
  const engine::Text* name = _name.Get();
  engine::GameObject* tag = _tag.Get();
  if (tag == nullptr) return;
  // A missing text hides the tag just as an empty one does.
  const bool shown = name != nullptr && !name->text.empty();
  if (tag->activeSelf() != shown) tag->SetActive(shown);
}

}  // namespace app
