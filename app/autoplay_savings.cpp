// The autoplay player on the savings board: what a saver does with a full wallet. From the
// stage selection, with at least a thousand coins and the goal still open, it opens the
// board, opens the confirmation, turns the step to MAX, deposits once, waits for the coins
// to glide, closes the confirmation and goes back; an ending that plays is watched to its
// end.
#include "app/autoplay_player.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "screens/ui_achievement.h"
#include "stage/stage_manager.h"

namespace app {

namespace {

bool Shown(const engine::Ref<engine::GameObject>& ref) {
  const engine::GameObject* go = ref.Get();
  return go != nullptr && go->activeInHierarchy();
}

// Shown at full size: a card still popping in is waited for.
bool Settled(const engine::Ref<engine::GameObject>& ref) {
  if (!Shown(ref)) return false;
  const engine::Vector3 scale = ref.Get()->transform().lossyScale();
  return scale.x > 0.95f && scale.y > 0.95f;
}

bool Pressable(const engine::Ref<engine::GameObject>& ref) {
  if (!Settled(ref)) return false;
  const auto* button = ref->GetComponent<engine::Button>();
  return button != nullptr && button->IsInteractable();
}

constexpr float kEnough = 1000.0f;

// The selected story episode's goal is not full yet (what its board would show).
bool GoalOpen() {
  const int e = GameController::EpisodeSelectId;
  const GameDataManager* data = GameDataManager::Instance;
  if (e < 0 || e > 1 || data == nullptr) return false;
  const float goal = UIAchievement::GoalOf(e);
  const auto i = static_cast<std::size_t>(e);
  const float progress = i < data->_achievementSaveDataList.size()
                             ? UIAchievement::SaneProgress(data->_achievementSaveDataList[i])
                             : 0.0f;
  return goal > 0.0f && progress < goal;
}

}  // namespace

bool AutoplayPlayer::PlanSavings(Gesture& out, bool& waiting) {
  const GAME_SCENE scene = GameController::CurScene;
  const StageManager* stage = StageManager::Instance;
  const int at = stage != nullptr ? stage->_curStage : 0;
  const bool due = at != _savingsVisitedAt && GoalOpen() &&
                   GameDataManager::GetTotalGoldCollected() >= kEnough && !PopupShown();
  if (scene == GAME_SCENE::STAGE_CONFIRM) {
    if (!due || !Settled(_savings.confirmBack)) return false;
    Tap(_savings.confirmBack.Get(), out);
    return true;
  }
  if (scene == GAME_SCENE::STAGE_SELECTION) {
    _savingsDeposited = false;
    if (!due || !Shown(_savings.openBoard)) return false;
    _savingsVisitedAt = at;
    Tap(_savings.openBoard.Get(), out);
    return true;
  }
  if (scene != GAME_SCENE::ACHIEVEMENT || PopupShown()) return false;
  // An ending plays out; it leaves for the stage selection by itself.
  for (const auto& ending : _savings.endings) {
    if (Shown(ending)) {
      waiting = true;
      return false;
    }
  }
  const UIAchievement* savings = UIAchievement::Instance;
  if (savings != nullptr && savings->animating()) {
    waiting = true;  // the coins are still gliding
    return false;
  }
  if (Shown(_savings.confirm)) {
    if (!Settled(_savings.close)) {
      waiting = true;
      return false;
    }
    const engine::Text* label = _savings.multiplierLabel.Get();
    if (!_savingsDeposited && label != nullptr && label->text != "MAX" &&
        Shown(_savings.multiplier)) {
      Tap(_savings.multiplier.Get(), out);
      return true;
    }
    if (!_savingsDeposited && Pressable(_savings.deposit)) {
      _savingsDeposited = true;
      Tap(_savings.deposit.Get(), out);
      return true;
    }
    if (!Shown(_savings.close)) return false;
    _savingsDeposited = true;
    Tap(_savings.close.Get(), out);
    return true;
  }
  if (!_savingsDeposited && GoalOpen() && GameDataManager::GetTotalGoldCollected() >= kEnough &&
      Shown(_savings.openConfirm)) {
    Tap(_savings.openConfirm.Get(), out);
    return true;
  }
  if (!Shown(_savings.back)) return false;
  Tap(_savings.back.Get(), out);
  return true;
}

}  // namespace app
