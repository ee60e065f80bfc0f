#pragma once

#include <array>
#include <string>

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/single_instance.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The popup that shows a reward just given: a currency icon and the amount text.
// Callers apply the reward first, fill the popup here, then request POPUP_REWARDS.
class UIPopUpReward : public engine::Component {
 public:
  static inline engine::SingleInstance<UIPopUpReward> Instance;

  engine::Ref<engine::Animator> _anim;
  engine::Ref<engine::GameObject> _rewardObject;
  std::array<std::string, 3> _rewardSprites;  // by CURRENCIES_TYPE
  engine::Ref<engine::Image> _rewardImage;
  engine::Ref<engine::Text> _rewardText;

  // Fills the popup (does not open it); the text is shown as given.
  void SetRewardValue(CURRENCIES_TYPE type, std::string tValue);

 protected:
  void Awake() override;
};
