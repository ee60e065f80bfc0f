#pragma once

#include <array>

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/single_instance.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

class StageDataClass;
struct StageSaveData;

// The panel before a stage: its number, its three star targets and coin reward from the
// stage table, and the stars its record holds. Start raises the play-stage event a
// quarter of a second after the press. It also carries the out-of-lives popup's buttons.
// It sits on an always-active object, so it hears the change that shows its panel.
class UIStageConfirm : public engine::Component {
 public:
  static constexpr float kStartDelay = 0.25f;
  static constexpr float kLifePrice = 5.0f;

  static inline engine::SingleInstance<UIStageConfirm> Instance;

  engine::Ref<engine::Text> _tStage;
  engine::Ref<engine::Text> _tTarget;  // the three-star target, as _tTarget3
  engine::Ref<engine::Text> _tTarget1;
  engine::Ref<engine::Text> _tTarget2;
  engine::Ref<engine::Text> _tTarget3;
  std::array<engine::Ref<engine::GameObject>, 3> _stars;
  engine::Ref<engine::Text> _tReward;
  engine::Ref<engine::Animator> _animButtonPlay;

  void ButtonStart();
  void BackButton();
  void HideOutOfEnergy();
  void PurchaseAddEnergy();

  // The stage table row and the stage record of the 1-based stage number `stage`; null
  // when there is none.
  static const StageDataClass* RowOf(int stage);
  static const StageSaveData* RecordOf(int stage);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChangeGameScene(GAME_SCENE gameScene);
  void Fill();
  engine::Routine StartAfterDelay();

  bool _playPressed = false;
};
