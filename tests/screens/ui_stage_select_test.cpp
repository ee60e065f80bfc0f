// The stage path's gallery and its diamond bonus, over a small fixture: the component, the
// stage number it reads, and the few objects it writes.
#include "screens/ui_stage_select.h"

#include <gtest/gtest.h>

#include <string>

#include "core/audio_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/text.h"
#include "platform/audio_toolkit.h"
#include "platform/data_folder.h"
#include "platform/preference_store.h"
#include "platform/save_store.h"
#include "screens/ui_pop_up_reward.h"
#include "stage/stage_manager.h"
#include "tests/support/game_statics.h"
#include "tests/support/world.h"

namespace {

// Drives the gallery component directly: a test sets the stage number and scripts the random draw,
// calls the component, then reads back its text, sprite, active flags and log lines. The managers
// and the reward popup share the same world, because the bonus writes to the diamond total, the
// popup and the audio count. Tests step one frame first, since the component's start loads the
// fact table and would replace one set earlier.
class UIStageSelectTest : public test::WorldTest {
 protected:
  void SetUp() override {
    // Statics, the random script and the platform instances are shared by all tests in the
    // process, so they are put back before the components are created.
    test::ResetGameStatics();
    engine::Random::ClearScript();
    platform::DataFolder::SetMemoryOnly();
    platform::SaveStore::CloseInstance();
    platform::PreferenceStore::CloseInstance();
    platform::AudioToolkit::Instance().Reset();
    // The scope stays open until SetUp returns, so everything below is created and wired inside it
    // and the references are in place before a test steps the first frame.
    engine::BuildScope scope(world.scene());
    engine::GameObject* managers = world.Create("Managers");
    managers->AddComponent<GameController>();
    managers->AddComponent<AudioManager>();
    managers->AddComponent<GameDataManager>();
    stage = managers->AddComponent<StageManager>();
    engine::GameObject* popup = world.Create("Reward");
    reward = popup->AddComponent<UIPopUpReward>();
    reward->_rewardText = world.Create("Amount", popup)->AddComponent<engine::Text>();
    engine::GameObject* go = world.Create("StagePath");
    select = go->AddComponent<UIStageSelect>();
    facts = world.Create("Facts", go);
    pictures = world.Create("Pictures", go);
    select->_faktaGallery = facts;
    select->_imageGallery = pictures;
    select->_tFakta = world.Create("Fact", facts)->AddComponent<engine::Text>();
    select->galeryImageVarinde = world.Create("Picture", pictures)->AddComponent<engine::Image>();
    select->randomImageVarinde = {"gallery/a", "gallery/b", "gallery/c"};
  }
  void TearDown() override {
    // A test can leave a draw unused, so the script is cleared here as well and cannot feed a
    // later test.
    engine::Random::ClearScript();
    WorldTest::TearDown();
  }

  // The gallery for an odd (fact) or even (picture) stage, the draw scripted.
  void Show(int stageNumber, double draw) {
    stage->_curStage = stageNumber;
    // One draw serves both kinds: for a fact it is the line of the table, for a picture the index
    // in the list. It has to be scripted before ShowGallery takes it.
    engine::Random::Script({draw});
    select->ShowGallery();
  }
  const std::string& Fact() const { return select->_tFakta->text; }

  StageManager* stage = nullptr;
  UIPopUpReward* reward = nullptr;
  UIStageSelect* select = nullptr;
  engine::GameObject* facts = nullptr;
  engine::GameObject* pictures = nullptr;
};

TEST_F(UIStageSelectTest, FactsShowTheirFirstTwoColumnsJoinedByAFullStop) {
  world.StepFrames(1);  // its start loads the shipped table
  ASSERT_TRUE(select->csvFile.has_value());
  EXPECT_EQ(select->csvFile->substr(0, 9), "No|Fakta\n");
  select->csvFile =
      "No|Fakta\n1|Porridge is warm\n2|A \"good\" \"bowl\"|ignored\n"
      "\"3\"|Quotes stay in the first column\nno columns here";
  // The order matters: the last case expects the text that the third one left behind.
  const struct {
    double line;
    const char* shown;
  } cases[] = {{1, "1.Porridge is warm"},
               {2, "2.A good bowl"},
               {3, "\"3\".Quotes stay in the first column"},
               // A line without a column: the last fact stays, with an error line.
               {4, "\"3\".Quotes stay in the first column"}};
  for (const auto& c : cases) {
    // A new capture for each case keeps the error of one line from counting for another.
    engine::LogCapture log;
    Show(7, c.line);
    EXPECT_TRUE(facts->activeSelf());
    EXPECT_FALSE(pictures->activeSelf());
    EXPECT_EQ(Fact(), c.shown);
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "Baris acak tidak memiliki cukup kolom."),
              c.line == 4);
  }
}

TEST_F(UIStageSelectTest, EvenStagesShowAPictureOfTheList) {
  world.StepFrames(1);
  // Pictures count from 0, so a draw of 2 gives the third entry, "gallery/c"; there is no header
  // to skip as in the fact table.
  Show(8, 2);
  EXPECT_TRUE(pictures->activeSelf());
  EXPECT_FALSE(facts->activeSelf());
  EXPECT_EQ(select->galeryImageVarinde->sprite, "gallery/c");
}

TEST_F(UIStageSelectTest, AnEmptyTableOrPictureListKeepsTheGalleryAndSaysSoOnce) {
  world.StepFrames(1);
  select->_tFakta->text = "kept";
  select->galeryImageVarinde->sprite = "gallery/kept";
  // A header with no line after it counts as an empty table.
  select->csvFile = "No|Fakta";
  select->randomImageVarinde.clear();
  engine::LogCapture log;
  // Each kind is asked for three times under one log capture, so a count of 1 below shows that the
  // message is not repeated.
  for (int round = 0; round < 3; ++round) {
    Show(5, 1);
    Show(6, 0);
  }
  EXPECT_EQ(Fact(), "kept");
  EXPECT_EQ(select->galeryImageVarinde->sprite, "gallery/kept");
  EXPECT_EQ(log.CountContaining("the fact table has no facts"), 1u);
  EXPECT_EQ(log.CountContaining("the gallery has no pictures"), 1u);
  engine::Random::ClearScript();
}

// The limit itself still pays the small bonus: 9998.0 gives 5 and 9998.5 gives 10.
TEST_F(UIStageSelectTest, TheBonusIsFiveDiamondsOrTenAboveADrawOf9998) {
  world.StepFrames(1);
  const struct {
    double draw;
    float diamonds;
    const char* shown;
  } cases[] = {
      {0.0, 5.0f, "5"}, {9998.0, 5.0f, "5"}, {9998.5, 10.0f, "10"}, {10000.0, 10.0f, "10"}};
  for (const auto& c : cases) {
    // The total carries over from case to case, so each one is measured against its own starting
    // value.
    const float before = GameDataManager::GetTotalDiamondCollected();
    engine::Random::Script({c.draw});
    select->GetRewards();
    EXPECT_EQ(GameDataManager::GetTotalDiamondCollected(), before) << "two frames later";
    // The diamonds arrive two frames after the call, so the total is unchanged just before this
    // line; three frames leave one to spare.
    world.StepFrames(3);
    EXPECT_EQ(GameDataManager::GetTotalDiamondCollected(), before + c.diamonds) << c.draw;
    EXPECT_EQ(reward->_rewardText->text, c.shown);
    EXPECT_EQ(GameController::CurPopupDialog, POPUP_DIALOG::POPUP_REWARDS);
  }
  // One sound for each of the four cases.
  EXPECT_EQ(platform::AudioToolkit::Instance().PlayCount("sfxBonusReward"), 4u);
}

}  // namespace
