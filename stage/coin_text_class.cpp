/*
 * Fills in a pooled amount label, fires the tips or coin trigger, and gives the label back to its
 * pool when the animation raises "EndAnimation".
 */
#include "stage/coin_text_class.h"

#include <cstdio>

#include "core/object_pool.h"

std::string CoinTextClass::FormatAmount(float value, bool isTips) {
  // Zero and negative amounts are shown as 10: -3 with isTips set reads "TIPS + 10".
  if (value <= 0.0f) value = 10.0f;
  // General number format: up to 7 significant digits, no thousands separator.
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.7G", static_cast<double>(value));
  std::string text = isTips ? "TIPS + " : " + ";
  text += digits;
  return text;
}

void CoinTextClass::SetUp(float value, bool isTips) {
  if (engine::Text* t = _text.Get()) t->text = FormatAmount(value, isTips);
  if (engine::Animator* a = _anim.Get()) a->SetTrigger(isTips ? "triggerTips" : "triggerCoin");
}

void CoinTextClass::EndAnimation() { ObjectPool::Recycle(this); }

void CoinTextClass::OnAnimationEvent(std::string_view handlerName) {
  if (handlerName == "EndAnimation") EndAnimation();
}
