/*
 * Fills the reward popup: plays its animation, picks the currency icon and sets the amount text,
 * leaving out each widget that is not set.
 */
#include "screens/ui_pop_up_reward.h"

#include <cstddef>
#include <utility>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/text.h"

void UIPopUpReward::Awake() { Instance.Register(this); }

void UIPopUpReward::SetRewardValue(CURRENCIES_TYPE type, std::string tValue) {
  if (engine::GameObject* shown = _rewardObject.Get()) shown->SetActive(true);
  if (engine::Animator* anim = _anim.Get()) anim->SetTrigger("tiggerPlay");
  const auto index = static_cast<std::size_t>(type);
  // A currency without an entry in the three sprites logs a warning and keeps the previous icon,
  // while the text below still changes.
  if (engine::Image* image = _rewardImage.Get()) {
    if (index < _rewardSprites.size()) {
      image->sprite = _rewardSprites[index];
    } else {
      engine::Log::Warning("UIPopUpReward: no icon for currency " + std::to_string(index));
    }
  }
  if (engine::Text* text = _rewardText.Get()) text->text = std::move(tValue);
}
