#pragma once

#include <vector>

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/single_instance.h"
#include "engine/transform.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class StageButton;

// The event episode's list of 40 stages, shown over the stage selection while the event
// episode is chosen: each stage opens once the one before it has earned a star, with the
// share of stages open and a one-time reward to claim. It sits on an always-active object,
// so it hears the change that shows the stage selection.
class UIStageEvent : public engine::Component {
 public:
  static inline engine::SingleInstance<UIStageEvent> Instance;
  static constexpr int kStageCount = 40;
  static constexpr int kReward = 100;  // diamonds, once per installation
  static constexpr const char* kClaimedKey = "eventRewardClaimed_ramadhan1442h";

  std::vector<engine::Ref<StageButton>> _lsStageButton;  // in stage order
  engine::Ref<engine::Transform> _stageButtonContainer;
  engine::Ref<engine::Image> _iEventProgress;
  engine::Ref<engine::Text> _tEventProgress;
  // Scene: the list's panel, the claim button with its label, and what of the stage
  // selection the list stands in for while it shows.
  engine::Ref<engine::GameObject> _eventPanel;
  engine::Ref<engine::Button> _claimButton;
  engine::Ref<engine::Text> _tClaim;
  std::vector<engine::Ref<engine::GameObject>> _storyParts;

  void UpdateStageList();
  void UpdateProgressEvent();
  void ButtonClaimedRewardPressed();
  void ShowSalePromoUI();
  void HideSalePromoUI();

  bool claimed() const { return _claimed; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChangeGameScene(GAME_SCENE scene);
  void OnUpdateStageEventButton(int buttonId);
  void ShowList(bool shown);
  bool _claimed = false;
};
