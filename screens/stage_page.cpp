/*
 * Matches backgrounds and page marks to the page of the map being shown. Start draws page 0; later
 * page changes come through ChangeStagePage, whose routine waits before it asks the scroll view
 * where it is.
 */
#include "screens/stage_page.h"

#include <cstddef>
#include <string>

#include "core/audio_manager.h"
#include "core/game_controller.h"
#include "core/yielders.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/paged_scroll_view.h"
#include "stage/stage_manager.h"

void StagePage::Start() { ChangePage(0); }

void StagePage::ChangeStagePage() { StartCoroutine(ChangePageLater()); }

engine::Routine StagePage::ChangePageLater() {
  AudioManager::Play("sfxIngameReturnItem");
  co_await Yielders::Get(kPageSettleSeconds);
  // The page is read after the wait, so a view that moved on meanwhile gives its latest page.
  const engine::PagedScrollView* pages = _ScrollSnap.Get();
  ChangePage(pages != nullptr ? pages->currentPage() : 0);
}

void StagePage::ChangePage(int id) {
  const int e = GameController::EpisodeSelectId;
  if (e == 2) return;
  // All marks go off first, so at most the new page's stays lit.
  for (const engine::Ref<engine::Image>& mark : pageActives) {
    if (engine::Image* image = mark.Get()) image->SetEnabled(false);
  }
  if (id >= 0 && static_cast<std::size_t>(id) < pageActives.size()) {
    if (engine::Image* image = pageActives[static_cast<std::size_t>(id)].Get()) {
      image->SetEnabled(true);
    }
  }
  const StageManager* stage = StageManager::Instance;
  // Each episode has five backgrounds in a row: page 2 of episode 1 is index 7.
  const int index = id + 5 * e;
  if (stage == nullptr || index < 0 ||
      static_cast<std::size_t>(index) >= stage->_backgroundSprite.size()) {
    engine::Log::Warning("StagePage: no background " + std::to_string(index));
    return;
  }
  const std::string& sprite = stage->_backgroundSprite[static_cast<std::size_t>(index)];
  if (engine::Image* image = background.Get()) image->sprite = sprite;
  if (engine::Image* image = ingameBackground.Get()) image->sprite = sprite;
}
