// The autoplay player between episodes: it plays the first episode until its savings goal
// is full, then the second; every few stages it visits the event episode for a stage it
// has not played. It gets there as a person does: back from a stage's confirm, the stage
// selection's Episodes button, the episode's card.
#include <cstddef>

#include "app/autoplay_player.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/paged_scroll_view.h"
#include "screens/episode_item.h"
#include "screens/ui_achievement.h"

namespace app {

namespace {

bool Shown(const engine::Ref<engine::GameObject>& ref) {
  const engine::GameObject* go = ref.Get();
  return go != nullptr && go->activeInHierarchy();
}

bool Settled(const engine::Ref<engine::GameObject>& ref) {
  if (!Shown(ref)) return false;
  const engine::Vector3 scale = ref.Get()->transform().lossyScale();
  return scale.x > 0.95f && scale.y > 0.95f;
}

bool GoalFull(int e) {
  const GameDataManager* data = GameDataManager::Instance;
  const auto i = static_cast<std::size_t>(e);
  if (data == nullptr || i >= data->_achievementSaveDataList.size()) return false;
  const float goal = UIAchievement::GoalOf(e);
  return goal > 0.0f && UIAchievement::SaneProgress(data->_achievementSaveDataList[i]) >= goal;
}

// An event stage open and not yet won.
bool EventStageLeft() {
  const GameDataManager* data = GameDataManager::Instance;
  if (data == nullptr) return false;
  for (const StageSaveData& record : data->_stageEventSaveDataList) {
    if (record._isUnlocked && record._starCount < 1) return true;
  }
  return false;
}

// The card shows its padlock.
bool CardLocked(const engine::Ref<engine::GameObject>& card) {
  const EpisodeItem* item = card ? card->GetComponent<EpisodeItem>() : nullptr;
  return item != nullptr && Shown(item->_unlockBar);
}

}  // namespace

int AutoplayPlayer::WantedEpisode() const {
  if (_episodes.eventList && _eventEvery > 0 && _stagesStarted - _eventStageAt >= _eventEvery &&
      EventStageLeft()) {
    return 2;
  }
  return GoalFull(0) ? 1 : 0;
}

bool AutoplayPlayer::PlanEpisodes(Gesture& out, bool& waiting) {
  for (const auto& story : _episodes.stories) {
    if (Shown(story)) {
      waiting = true;  // a story plays out first
      return false;
    }
  }
  if (PopupShown()) return false;
  const GAME_SCENE scene = GameController::CurScene;
  const int wanted = WantedEpisode();
  if (scene == GAME_SCENE::STAGE_CONFIRM) {
    if (GameController::EpisodeSelectId == wanted || !Settled(_episodes.confirmBack)) return false;
    Tap(_episodes.confirmBack.Get(), out);
    return true;
  }
  if (scene == GAME_SCENE::STAGE_SELECTION && Shown(_episodes.eventList)) {
    return PlanEventStages(out, wanted);
  }
  if (scene == GAME_SCENE::STAGE_SELECTION) {
    if (GameController::EpisodeSelectId == wanted || !Shown(_episodes.openList)) return false;
    Tap(_episodes.openList.Get(), out);
    return true;
  }
  if (scene != GAME_SCENE::EPISODE_SELECTION) return false;
  int card = wanted;
  // A locked card would only open its offer: the episode before it, then.
  while (card > 0 && CardLocked(_episodes.cards[static_cast<std::size_t>(card)])) --card;
  const engine::Ref<engine::GameObject>& target = _episodes.cards[static_cast<std::size_t>(card)];
  if (!Shown(target)) return false;
  Tap(target.Get(), out);
  return true;
}

// On the event list: the reward claimed once, then a stage open and not yet won (the page
// turned to it first), or back to the episode list when a story episode is due.
bool AutoplayPlayer::PlanEventStages(Gesture& out, int wanted) {
  const engine::GameObject* claim = _episodes.claim.Get();
  const engine::Button* claimButton = claim ? claim->GetComponent<engine::Button>() : nullptr;
  if (!_claimTapped && claimButton != nullptr && claimButton->IsInteractable() &&
      Shown(_episodes.claim)) {
    _claimTapped = true;
    Tap(_episodes.claim.Get(), out);
    return true;
  }
  if (wanted == 2) {
    const GameDataManager* data = GameDataManager::Instance;
    for (std::size_t i = 0; i < _episodes.eventButtons.size(); ++i) {
      const engine::GameObject* go = _episodes.eventButtons[i].Get();
      const auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
      if (button == nullptr || !button->interactable) continue;
      if (data != nullptr && i < data->_stageEventSaveDataList.size() &&
          data->_stageEventSaveDataList[i]._starCount >= 1) {
        continue;
      }
      engine::PagedScrollView* pages = _episodes.eventPages.Get();
      const int page = static_cast<int>(i) / 20;
      if (pages != nullptr && pages->currentPage() != page) {
        const auto& arrow =
            pages->currentPage() < page ? _episodes.eventNext : _episodes.eventPrevious;
        if (!Shown(arrow)) return false;
        Tap(arrow.Get(), out);
        _wait = 0.5f;  // the page slides
        return true;
      }
      Tap(_episodes.eventButtons[i].Get(), out);
      return true;
    }
  }
  if (!Shown(_episodes.eventBack)) return false;
  Tap(_episodes.eventBack.Get(), out);
  return true;
}

}  // namespace app
