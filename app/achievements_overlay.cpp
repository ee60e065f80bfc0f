/*
 * Show() takes a snapshot of the service's list, writes it into the fixed rows and only then
 * reveals the panel, while Close() hides it again.
 */
#include "app/achievements_overlay.h"

#include <vector>

#include "core/audio_manager.h"
#include "core/localization_controller.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "platform/local_games_service.h"

namespace app {

void AchievementsOverlay::Show() {
  const std::vector<platform::AchievementState> list =
      platform::LocalGamesService::Shared().Achievements();
  for (std::size_t i = 0; i < kRows; ++i) {
    // A row past the end of the list counts as locked: with 5 entries, rows 5 and 6 do.
    const bool unlocked = i < list.size() && list[i].unlocked;
    if (engine::Text* state = _states[i].Get()) {
      state->text =
          LocalizationController::GetTextLocalization(unlocked ? "GPG_Unlocked" : "GPG_Locked");
    }
    if (engine::Image* icon = _icons[i].Get()) {
      icon->sprite = unlocked ? "services/achievement_unlocked" : "services/achievement_locked";
    }
  }
  if (engine::GameObject* panel = _panel.Get()) panel->SetActive(true);
}

void AchievementsOverlay::Close() {
  engine::GameObject* panel = _panel.Get();
  // Leaving early keeps the back sound silent when the panel is already hidden.
  if (panel == nullptr || !panel->activeSelf()) return;
  AudioManager::Play("sfxButtonBack");
  panel->SetActive(false);
}

}  // namespace app
