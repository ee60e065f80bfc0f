// The episode list over a small fixture: two cards with their bars, the savings screen they
// read, the saved progress and the router (the unlock offer, the second episode's intro).
#include <gtest/gtest.h>

#include <string>

#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/image.h"
#include "engine/text.h"
#include "platform/preference_store.h"
#include "platform/save_store.h"
#include "screens/episode_item.h"
#include "screens/ui_achievement.h"
#include "screens/ui_episode_selection.h"
#include "tests/services/games_world.h"

namespace {

// The savings at which the first episode's goal is full; half of it, 650000, must read as 50%.
constexpr float kGoal = 1300000.0f;

class EpisodesTest : public test::GamesWorldTest {
 protected:
  EpisodesTest() {
    BuildManagers();
    world.Create("Savings")->AddComponent<UIAchievement>();
    intro2 = world.Create("IntroEpisode2");
    // Hidden at the start, so finding it active later means that choosing the episode showed it.
    intro2->SetActive(false);
    menu->_intro_Episode_2 = intro2;
    // Lives until the constructor returns, so it covers the wiring of both cards.
    engine::BuildScope scope(world.scene());
    engine::GameObject* go = world.Create("Episodes");
    selection = go->AddComponent<UIEpisodeSelection>();
    for (int e = 0; e < 2; ++e) {
      engine::GameObject* face = world.Create("Card", go);
      auto* card = face->AddComponent<EpisodeItem>();
      // Ids count from 0 and match the card's place in the list and in the unlock flags.
      card->_id = e;
      card->_unlockBar = world.Create("UnlockBar", face);
      card->_progressBar = world.Create("ProgressBar", face);
      card->_progress = world.Create("Fill", face)->AddComponent<engine::Image>();
      card->_tProgress = world.Create("Share", face)->AddComponent<engine::Text>();
      selection->_episodeItems.emplace_back(card);
      cards[e] = card;
    }
  }

  // The value goes into the content first, because the save call is given only the episode's
  // index.
  void StoreSavings(int e, float progress) {
    content->_achievementDataItems[static_cast<std::size_t>(e)]._progress = progress;
    data->SaveAchievementProgress(e);
  }
  bool Open(int e) const { return cards[e]->_progressBar->activeSelf(); }
  bool Padlock(int e) const { return cards[e]->_unlockBar->activeSelf(); }
  // The stored keys count from 001 while e counts from 0. A key that was never written gives -1,
  // so it can't be mistaken for a stored 0.
  int StoredFlag(int e) const {
    return platform::SaveStore::Instance().Load<int>(
        e == 0 ? "EpisodeUnlock_001" : "EpisodeUnlock_002", -1);
  }

  engine::GameObject* intro2 = nullptr;
  UIEpisodeSelection* selection = nullptr;
  EpisodeItem* cards[2] = {nullptr, nullptr};
};

struct CardCase {
  const char* what;
  int flag0;
  int flag1;
  int stage101Stars;
  float savings0;
  bool open1;
  int stored1;  // the second episode's stored flag after the refresh
  const char* share0;
};

TEST_F(EpisodesTest, CardsOpenByFlagByAStartedSecondEpisodeOrByTheSavingsBefore) {
  // The second card opens by its own flag, by stars on its first stage or by full savings in the
  // first episode. Only the savings also write the flag: the starred row opens the card yet still
  // expects 0 in the store. The last two rows show that the first card ignores its flag.
  const CardCase cases[] = {
      {"a fresh player", 1, 0, 0, 0.0f, false, 0, "0%"},
      {"bought", 1, 1, 0, 0.0f, true, 1, "0%"},
      {"its first stage starred: open, nothing stored", 1, 0, 2, 0.0f, true, 0, "0%"},
      {"the first goal half full", 1, 0, 0, kGoal / 2.0f, false, 0, "50%"},
      {"the first goal full: opened and stored", 1, 0, 0, kGoal, true, 1, "100%"},
      {"a damaged first flag still opens the first card", 0, 0, 0, 0.0f, false, 0, "0%"},
      {"a negative first flag too", -7, 0, 0, 0.0f, false, 0, "0%"},
  };
  for (const CardCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one fixture, so every input is written again on each pass, the stored flag
    // included. Without that, the 1 stored by the full-goal row would still be there in the
    // damaged-flag rows, which expect 0.
    data->_episodesUnlock = {c.flag0, c.flag1};
    platform::SaveStore::Instance().Save<int>("EpisodeUnlock_002", c.flag1);
    // The list counts from 0, so index 100 is stage 101, the second episode's first.
    data->_stageSaveDataList[100]._starCount = c.stage101Stars;
    StoreSavings(0, c.savings0);
    selection->UpdateListEpisode();
    EXPECT_TRUE(Open(0));
    EXPECT_FALSE(Padlock(0));
    EXPECT_EQ(cards[0]->_tProgress->text, c.share0);
    EXPECT_EQ(Open(1), c.open1);
    EXPECT_EQ(Padlock(1), !c.open1);
    EXPECT_EQ(cards[1]->_isUnlocked, c.open1 ? 1 : 0);
    EXPECT_EQ(StoredFlag(1), c.stored1);
  }
}

TEST_F(EpisodesTest, ALockedEpisodeOpensTheOfferAndTheOfferBuysItForAHundredDiamonds) {
  // Set beforehand so that the case can see SelectEpisode clear it, even when the episode turns
  // out to be locked.
  controller->_isEventStageSelected = true;
  selection->SelectEpisode(1);
  EXPECT_EQ(GameController::CurPopupDialog, POPUP_DIALOG::UNLOCK_EPISODE_NOW);
  // The locked episode does not become the selected one; its id is kept apart, as the offered
  // episode.
  EXPECT_EQ(GameController::EpisodeSelectId, 0);
  EXPECT_FALSE(controller->_isEventStageSelected);
  EXPECT_EQ(selection->offeredEpisode(), 1);

  // The price is 100: 99.9 is refused, left unspent and leads to the shop, while exactly 100 is
  // accepted and leaves 0. The refusal has to come first, because the purchase unlocks the episode
  // for good.
  const struct {
    float diamonds;
    bool bought;
  } cases[] = {{99.9f, false}, {100.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diamonds);
    GameDataManager::Diamond = c.diamonds;
    // Opens the offer again, since the refused attempt ended in the shop.
    controller->ChangePopUpDialog(POPUP_DIALOG::UNLOCK_EPISODE_NOW);
    selection->UnlockEpisode(selection->offeredEpisode());
    EXPECT_EQ(data->_episodesUnlock[1], c.bought ? 1 : 0);
    EXPECT_EQ(StoredFlag(1), c.bought ? 1 : 0);
    EXPECT_EQ(GameDataManager::cloudSaveData_episodeUnlocked, c.bought ? 1 : 0);
    EXPECT_FLOAT_EQ(GameDataManager::Diamond, c.bought ? 0.0f : c.diamonds);
    EXPECT_EQ(GameController::CurPopupDialog,
              c.bought ? POPUP_DIALOG::NONE : POPUP_DIALOG::SHOP_IAP);
    if (c.bought) {
      EXPECT_EQ(GameController::CurScene, GAME_SCENE::EPISODE_SELECTION);
      EXPECT_TRUE(Open(1)) << "the list refreshes as it shows";
    }
  }
}

TEST_F(EpisodesTest, TheSecondEpisodesIntroPlaysTheFirstTimeItIsChosenOnly) {
  // The unlock is made in the data alone, so the list is refreshed before the episode is chosen.
  data->UnlockEpisode(1);
  selection->UpdateListEpisode();
  platform::PreferenceStore& prefs = platform::PreferenceStore::Instance();
  selection->SelectEpisode(1);
  EXPECT_EQ(GameController::EpisodeSelectId, 1);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::STAGE_SELECTION);
  EXPECT_TRUE(intro2->activeSelf());
  EXPECT_EQ(prefs.GetInt("Intro2", 0), 1);
  // Hidden by hand, or the check at the end could not tell a second showing from the first.
  intro2->SetActive(false);
  selection->SelectEpisode(0);
  // Choosing the first episode in between makes this a real return to the second, and the stored
  // mark keeps the intro away.
  selection->SelectEpisode(1);
  EXPECT_FALSE(intro2->activeSelf());
}

TEST_F(EpisodesTest, TheEventEpisodeHasNoLock) {
  selection->SelectEventEpisode();
  // The event takes id 2, after episodes 0 and 1, and the fixture has no card for it.
  EXPECT_EQ(GameController::EpisodeSelectId, 2);
  EXPECT_TRUE(controller->_isEventStageSelected);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::STAGE_SELECTION);
  // An ordinary choice must undo both the event flag and the id.
  selection->SelectEpisode(0);
  EXPECT_FALSE(controller->_isEventStageSelected);
  EXPECT_EQ(GameController::EpisodeSelectId, 0);
}

}  // namespace
