/*
 * Redraws one episode card from the saved progress and decides whether it is open. The share and
 * its label are filled in first, locked or not. Then the stored unlock flag is checked, and a
 * closed card looks at the progress of the episode before it. A full share there unlocks this
 * episode in the game data, so a redraw can change saved state.
 */
#include "screens/episode_item.h"

#include <cstddef>
#include <string>

#include "core/game_data_manager.h"
#include "core/number_format.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/text.h"
#include "screens/ui_achievement.h"

namespace {

float MissionProgress(int episode) {
  UIAchievement* savings = UIAchievement::Instance;
  // With no savings screen the share is 0, which also keeps a locked episode locked.
  return savings != nullptr ? savings->GetMissionProgress(episode) : 0.0f;
}

}  // namespace

void EpisodeItem::UpdateProgress() {
  const float p = MissionProgress(_id);
  if (engine::Image* bar = _progress.Get()) bar->fillAmount = p;
  if (engine::Text* text = _tProgress.Get()) {
    // Within the label's own string: the list redraws on every visit.
    char shown[NumberFormat::kMaxN0Length + 2];
    // One char is held back from N0 so the percent sign always fits: a share of 0.5 becomes "50"
    // and then "50%".
    std::size_t n = NumberFormat::N0(p * 100.0f, shown, sizeof shown - 1);
    shown[n++] = '%';
    text->text.assign(shown, n);
  }

  GameDataManager* data = GameDataManager::Instance;
  // The id is tested against both ends before it indexes the list; an id outside it counts as not
  // unlocked.
  const bool stored = data != nullptr && _id >= 0 &&
                      static_cast<std::size_t>(_id) < data->_episodesUnlock.size() &&
                      data->_episodesUnlock[static_cast<std::size_t>(_id)] >= 1;
  _isUnlocked = stored ? 1 : 0;
  // The first episode is always open, whatever a damaged flag says.
  bool open = _id <= 0 || stored;
  // A second episode already started (its first stage starred) counts as open for now.
  if (!open && _id == 1 && data != nullptr &&
      data->_stageSaveDataList.size() >
          static_cast<std::size_t>(GameDataManager::kStagesPerEpisode) &&
      data->_stageSaveDataList[GameDataManager::kStagesPerEpisode]._starCount >= 1) {
    // Opens the card only; UnlockEpisode isn't called on this path.
    open = true;
  }
  if (!open) {
    // _id is at least 1 here, since 0 and below are already open, so _id - 1 is a valid episode
    // number.
    const float q = MissionProgress(_id - 1);
    engine::Log::Info([&] { return "progress " + std::to_string(_id) + " " + std::to_string(q); });
    // A share of 0.99 still leaves the card locked, with _isUnlocked at 0 from above.
    if (q < 1.0f) {
      engine::SetShown(_unlockBar, true);
      engine::SetShown(_progressBar, false);
      return;
    }
    engine::Log::Info(
        [&] { return "UnlockEpisode " + std::to_string(_id) + " " + std::to_string(q); });
    if (data != nullptr) data->UnlockEpisode(_id);
  }
  _isUnlocked = 1;
  engine::SetShown(_unlockBar, false);
  engine::SetShown(_progressBar, true);
}
