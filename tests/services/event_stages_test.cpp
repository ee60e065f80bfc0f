// The event stages' list over a small fixture: forty buttons, the progress bar and text,
// the claim button, the saved progress and the reward popup.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "core/game_data_manager.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/text.h"
#include "platform/preference_store.h"
#include "screens/stage_button.h"
#include "screens/ui_stage_event.h"
#include "tests/services/games_world.h"

namespace {

// The managers are built first because the list is checked against what they hold: the event
// records in `data` and the popup in `reward`. Build stands apart from the constructor so that a
// case can destroy `root` and build the list again over the same managers.
class EventStagesTest : public test::GamesWorldTest {
 protected:
  EventStagesTest() {
    BuildManagers();
    Build();
  }
  // The list as a run of the game builds it (again after a restart).
  void Build() {
    // The scope stays open until Build returns, so every field below is wired while it is still in
    // force.
    engine::BuildScope scope(world.scene());
    root = world.Create("EventStages");
    list = root->AddComponent<UIStageEvent>();
    for (int i = 0; i < UIStageEvent::kStageCount; ++i) {
      engine::GameObject* go = world.Create("EventStage", root);
      go->AddComponent<engine::Button>();
      auto* button = go->AddComponent<StageButton>();
      button->_isEventButton = true;
      button->_tStage = world.Create("Number", go)->AddComponent<engine::Text>();
      for (auto& star : button->_stars) star = world.Create("Star", go);
      button->_padlock = world.Create("Padlock", go);
      list->_lsStageButton.emplace_back(button);
    }
    list->_iEventProgress = world.Create("Bar", root)->AddComponent<engine::Image>();
    list->_tEventProgress = world.Create("Count", root)->AddComponent<engine::Text>();
    list->_claimButton = world.Create("Claim", root)->AddComponent<engine::Button>();
    list->_tClaim = world.Create("ClaimText", root)->AddComponent<engine::Text>();
  }
  StageSaveData& Record(int i) {
    return data->_stageEventSaveDataList[static_cast<std::size_t>(i)];
  }
  bool Pressable(int i) {
    return list->_lsStageButton[static_cast<std::size_t>(i)]
        ->GetComponent<engine::Button>()
        ->interactable;
  }
  int StarsShown(int i) {
    int n = 0;
    for (const auto& star : list->_lsStageButton[static_cast<std::size_t>(i)]->_stars) {
      // activeSelf() adds 1 for a star that is on and 0 for one that is off.
      n += star->activeSelf();
    }
    return n;
  }

  // Build sets both pointers. Once a case destroys `root`, neither may be used until Build has run
  // again.
  engine::GameObject* root = nullptr;
  UIStageEvent* list = nullptr;
};

struct ChainCase {
  const char* what;
  // Records 0 to 3 before the pass: unlocked flag and stars.
  bool open[4];
  int stars[4];
  // After it: pressable, stored open.
  bool pressable[4];
  // Follows the stored flags, not the buttons: with a damaged first flag stage 1 can be pressed,
  // yet the text is "0/40".
  const char* count;
};

// A locked stage opens when the one before it is open and has a star. With stars 2, 0, 0, 0 the
// pass opens stage 2 and stops there, because stage 2 has no star of its own yet.
TEST_F(EventStagesTest, AStageOpensOnceTheOneBeforeHasAStarOneAtATime) {
  const ChainCase cases[] = {
      {"nothing won: only the first",
       {true, false, false, false},
       {0, 0, 0, 0},
       {true, false, false, false},
       "1/40"},
      {"the first starred opens the second only",
       {true, false, false, false},
       {2, 0, 0, 0},
       {true, true, false, false},
       "2/40"},
      {"the chain goes on from an open starred stage",
       {true, true, false, false},
       {1, 3, 0, 0},
       {true, true, true, false},
       "3/40"},
      {"a stored open stage stays open after a gap",
       {true, false, true, false},
       {0, 0, 0, 0},
       {true, false, true, false},
       "2/40"},
      {"a damaged first flag: the first is still shown open",
       {false, false, false, false},
       {0, 0, 0, 0},
       {true, false, false, false},
       "0/40"},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole list is reset, not just the four records under test, because the count text covers
    // all forty.
    for (auto& r : data->_stageEventSaveDataList) r = StageSaveData{};
    for (int i = 0; i < 4; ++i) {
      Record(i)._isUnlocked = c.open[i];
      Record(i)._starCount = c.stars[i];
    }
    list->UpdateStageList();
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Pressable(i), c.pressable[i]) << "stage " << i + 1;
      // From stage 2 on, the stored flag must match the button. Stage 1 is the exception: it is
      // shown open in any case, but the pass leaves its stored flag as it was, so a false open[0]
      // stays false.
      EXPECT_EQ(Record(i)._isUnlocked, c.pressable[i] && (i > 0 || c.open[0])) << "stage " << i + 1;
    }
    EXPECT_EQ(list->_tEventProgress->text, c.count);
  }
}

// Star counts are limited to 0 to 3 when shown: 7 lights three stars and -2 none. Record 0 needs
// no unlocked flag, since the first stage is shown open without it. Record 2 stays locked because
// the stage before it has no star.
TEST_F(EventStagesTest, StarsShowClampedAndOnlyOnOpenStages) {
  Record(0)._starCount = 7;
  Record(1)._isUnlocked = true;
  Record(1)._starCount = -2;
  Record(2)._starCount = 2;  // locked: no stars shown
  list->UpdateStageList();
  EXPECT_EQ(StarsShown(0), 3);
  EXPECT_EQ(StarsShown(1), 0);
  EXPECT_EQ(StarsShown(2), 0);
  EXPECT_TRUE(list->_lsStageButton[2]->_padlock->activeSelf());
  EXPECT_FALSE(list->_lsStageButton[1]->_padlock->activeSelf());
  EXPECT_EQ(list->_lsStageButton[1]->_tStage->text, "2");
}

TEST_F(EventStagesTest, TheRewardIsClaimedOncePerInstallation) {
  list->UpdateStageList();
  EXPECT_TRUE(list->_claimButton->interactable);
  list->ButtonClaimedRewardPressed();
  EXPECT_FLOAT_EQ(GameDataManager::Diamond, 100.0f);
  EXPECT_EQ(GameController::CurPopupDialog, POPUP_DIALOG::POPUP_REWARDS);
  EXPECT_EQ(reward->_rewardText->text, "100");
  EXPECT_FALSE(list->_claimButton->interactable);
  EXPECT_EQ(list->_tClaim->text, "Claimed");
  // The press is called directly, past the disabled button, so the method itself has to refuse a
  // second payment.
  list->ButtonClaimedRewardPressed();
  EXPECT_FLOAT_EQ(GameDataManager::Diamond, 100.0f);

  // A restart: the flag is read back, the list says claimed, a press pays nothing.
  engine::Destroy(root);
  world.StepFrames(1);
  // With the instance closed, the rebuilt list can learn of the claim only from what was stored.
  // Diamond is a static and keeps its 100 through this restart, so a second payment would show as
  // 200.
  platform::PreferenceStore::CloseInstance();
  Build();
  EXPECT_TRUE(list->claimed());
  list->UpdateStageList();
  EXPECT_FALSE(list->_claimButton->interactable);
  list->ButtonClaimedRewardPressed();
  EXPECT_FLOAT_EQ(GameDataManager::Diamond, 100.0f);
  EXPECT_EQ(platform::PreferenceStore::Instance().GetInt(UIStageEvent::kClaimedKey, 0), 1);
}

}  // namespace
