// The settings, the coin bar and the small popups in the assembled scene, used by pointer
// as a player uses them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scene_assembly.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/view_localization_settings.h"
#include "engine/animator.h"
#include "engine/image.h"
#include "engine/paged_scroll_view.h"
#include "engine/text.h"
#include "platform/audio_toolkit.h"
#include "platform/data_folder.h"
#include "platform/link_opener.h"
#include "platform/local_clock.h"
#include "platform/preference_store.h"
#include "platform/save_store.h"
#include "screens/promotion_page.h"
#include "screens/ui_coin.h"
#include "screens/ui_extra_time.h"
#include "screens/ui_menu.h"
#include "screens/ui_pop_up_reward.h"
#include "screens/ui_settings.h"
#include "stage/stage_manager.h"
#include "tests/play/stall_world.h"
#include "tests/support/temp_folder.h"

namespace {

// Drives the fully assembled scene through menus and popups and checks what the player would see,
// hear and keep. The fixture owns one run of the game at a time, bound to a player's folder; a
// test starts it, taps buttons or asks the controller for a popup, steps game time so the change
// takes effect, then reads widgets, game data, stores and recorded sounds. Audio records, the
// scripted clock, the selected episode and the stores live outside the run, so tests clear or set
// them around it. The scene, world and controller helpers dereference the current run, so Start or
// Restart has to come first.
platform::AudioToolkit& Audio() { return platform::AudioToolkit::Instance(); }

// An empty reference counts as hidden. Using the hierarchy's state means an active button inside
// an inactive panel is hidden as well.
bool Shown(const engine::Ref<engine::GameObject>& object) {
  return object && object->activeInHierarchy();
}

class Menus : public ::testing::Test {
 protected:
  // The tests compare sound counts with absolute numbers, so plays recorded by an earlier test
  // must not remain.
  void SetUp() override { Audio().Reset(); }
  // The run is destroyed while a scripted clock is still in force; only then does real time return
  // for the next test.
  void TearDown() override {
    stall.reset();
    platform::LocalClock::UseRealClock();
  }

  // A run of the game on a player's folder (the fixture's unless given), on its title once
  // the first frames are done; Restart runs the game again on the same folder.
  void Start(const std::filesystem::path& playerFolder = {}) {
    // Remembered so that Restart can come back to the same stored data, including a folder passed
    // in by the test.
    current = playerFolder.empty() ? folder.path() : playerFolder;
    // The new world is built before the assignment would destroy an old one, so callers that
    // already have a run reset stall first to keep two from overlapping.
    stall = std::make_unique<play::StallWorld>(1, current);
    world().StepFrames(2);
  }
  // Ends the old run before clearing the sounds, so later counts belong to the new run alone. It
  // also works as a first start: while current is empty, Start falls back to the fixture's folder.
  void Restart() {
    stall.reset();
    Audio().Reset();
    Start(current);
  }
  app::StallScene& scene() { return stall->scene(); }
  test::World& world() { return stall->world(); }
  GameController& controller() { return *GameController::Instance; }
  // A hidden or missing button fails here and is never tapped. The assertion returns from this
  // helper only, so the test itself goes on to its next line.
  void Tap(const engine::Ref<engine::GameObject>& button) {
    ASSERT_TRUE(Shown(button)) << (button ? button->name() : std::string("a missing button"));
    world().Tap(button.Get());
  }
  // Opens a popup as its button elsewhere would, and waits until it has popped in.
  void Open(POPUP_DIALOG popup) {
    controller().ChangePopUpDialog(popup);
    world().Step(0.5);
  }
  // Goes through the title's own settings button, so the title must be showing.
  void OpenLanguageScreen() {
    Tap(scene().titleSettingsButton);
    world().Step(0.5);
  }
  // UpdateDiamond takes a change, not a total, so the difference is passed: with 30 held and 100
  // wanted, it adds 70.
  static void SetDiamonds(float diamonds) {
    GameDataManager::UpdateDiamond(diamonds - GameDataManager::GetTotalDiamondCollected(), false);
  }
  // A missing button gives an empty name, so the comparison fails with a message instead of
  // dereferencing null. An existing button must have an Image.
  std::string Sprite(const engine::Ref<engine::GameObject>& button) {
    return button ? button->GetComponent<engine::Image>()->sprite : std::string();
  }
  // The same switches and language buttons exist twice: index 0 is the settings popup's set, index
  // 1 the language screen's. A tap needs the set whose screen is open.
  const app::StallScene::SettingsSet& Set(int index) {
    return scene().settingsSets[static_cast<std::size_t>(index)];
  }
  // Reads the mark's own flag, not the hierarchy's, so a set can be checked while its panel is
  // closed. A switch without an "Off" child reads as not off.
  static bool OffMark(const engine::Ref<engine::GameObject>& sw) {
    const engine::Transform* mark = sw->transform().Find("Off");
    return mark != nullptr && mark->gameObject().activeSelf();
  }

  // Declared before stall, so it is destroyed after it and the folder outlasts the run using it.
  TempFolder folder;
  std::filesystem::path current;
  std::unique_ptr<play::StallWorld> stall;
};

// ---- Settings ------------------------------------------------------------------------

TEST_F(Menus, StoredSoundSwitchesApplyAtStartAndOnlyOneMeansOn) {
  // A missing key means on, and so does exactly 1. The pair 2 and -1 tells this rule from a plain
  // nonzero test, which would switch both on.
  const struct {
    std::optional<int> music;
    std::optional<int> effects;
    bool musicOn;
    bool effectsOn;
  } cases[] = {
      {std::nullopt, std::nullopt, true, true},
      {1, 1, true, true},
      {0, 1, false, true},
      {2, -1, false, false},
      {1, 0, true, false},
  };
  for (const auto& c : cases) {
    const std::string name = "music " + (c.music ? std::to_string(*c.music) : "unset") +
                             ", effects " + (c.effects ? std::to_string(*c.effects) : "unset");
    platform::DataFolder::SetCurrent(folder.path());
    platform::PreferenceStore& prefs = platform::PreferenceStore::Instance();
    // The cases share one folder, so values from an earlier case are removed; otherwise an unset
    // case would read them.
    prefs.DeleteKey("MusicSetting");
    prefs.DeleteKey("SFXSetting");
    if (c.music) prefs.SetInt("MusicSetting", *c.music);
    if (c.effects) prefs.SetInt("SFXSetting", *c.effects);
    // Closed before the run starts, so the values have to be read back from the folder.
    platform::PreferenceStore::CloseInstance();
    Restart();
    EXPECT_EQ(Audio().GetCategoryVolume("MUSIC"), c.musicOn ? 1.0f : 0.0f) << name;
    EXPECT_EQ(Audio().GetCategoryVolume("GeneralSFX"), c.effectsOn ? 1.0f : 0.0f) << name;
    // Neither set has been opened yet: the marks must already be right when the scene starts.
    for (int set = 0; set < 2; ++set) {
      EXPECT_EQ(OffMark(Set(set).music), !c.musicOn) << name << ", set " << set;
      EXPECT_EQ(OffMark(Set(set).effects), !c.effectsOn) << name << ", set " << set;
    }
  }
}

TEST_F(Menus, SoundSwitchesAreStoredAndReadBackAfterARestart) {
  Start();
  OpenLanguageScreen();
  Tap(Set(1).music);
  Tap(Set(1).effects);
  EXPECT_EQ(Audio().PlayCount("sfxButtonBack"), 1u);     // the music going off
  EXPECT_EQ(Audio().PlayCount("sfxButtonConfirm"), 1u);  // the effects going off
  // Only the second set was tapped, yet the first must follow, since both show the same two
  // settings.
  for (int set = 0; set < 2; ++set) {
    EXPECT_TRUE(OffMark(Set(set).music)) << "set " << set;
    EXPECT_TRUE(OffMark(Set(set).effects)) << "set " << set;
  }

  Restart();
  // The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(platform::PreferenceStore::Instance().GetInt("MusicSetting", -1), 0);
  EXPECT_EQ(platform::PreferenceStore::Instance().GetInt("SFXSetting", -1), 0);
  EXPECT_EQ(Audio().GetCategoryVolume("MUSIC"), 0.0f);
  EXPECT_EQ(Audio().GetCategoryVolume("VO"), 0.0f);
  EXPECT_TRUE(OffMark(Set(0).music));

  // Back on, from the settings popup's set; the effects come back without a sound.
  Open(POPUP_DIALOG::MENU_SETTINGS);
  Tap(Set(0).music);
  Tap(Set(0).effects);
  // Restart cleared the counts, so this single play is the music switch going on.
  EXPECT_EQ(Audio().PlayCount("sfxButtonConfirm"), 1u);
  EXPECT_EQ(Audio().GetCategoryVolume("MUSIC"), 1.0f);
  EXPECT_EQ(Audio().GetCategoryVolume("IngameSfx"), 1.0f);
  Restart();
  EXPECT_EQ(platform::PreferenceStore::Instance().GetInt("MusicSetting", -1), 1);
  EXPECT_EQ(platform::PreferenceStore::Instance().GetInt("SFXSetting", -1), 1);
  EXPECT_FALSE(OffMark(Set(1).music));
}

TEST_F(Menus, MusicSwitchedOnRestartsTheMusicOfTheScreen) {
  const struct {
    GAME_SCENE scene;
    const char* music;
  } cases[] = {{GAME_SCENE::TITLE_SCREEN, ""},
               {GAME_SCENE::STAGE_SELECTION, "mskMenuLoop"},
               {GAME_SCENE::INGAME, "mskIngameLoop"},
               {GAME_SCENE::PAUSE, "mskIngameLoop"},
               {GAME_SCENE::SHOP, ""}};
  Start();
  // The music starts on in a new folder, and two taps per pass leave it on again, so the first tap
  // of the next pass also means off.
  for (const auto& c : cases) {
    controller().ChangeScene(c.scene);
    Open(POPUP_DIALOG::MENU_SETTINGS);
    Tap(Set(0).music);  // off: the music stops
    EXPECT_TRUE(Audio().currentMusic().empty()) << static_cast<int>(c.scene);
    Tap(Set(0).music);  // on again
    EXPECT_EQ(Audio().currentMusic(), c.music) << static_cast<int>(c.scene);
    controller().ChangePopUpDialog(POPUP_DIALOG::NONE);
  }
}

TEST_F(Menus, ALanguageButtonSwitchesEveryCaptionAndHighlightsItInBothSets) {
  Start();
  // Fetched once and read again after the switch, so the caption of the existing object has to
  // change in place.
  const engine::Text* play =
      scene().playButton->transform().Find("Caption")->gameObject().GetComponent<engine::Text>();
  EXPECT_EQ(play->text, "Play");
  OpenLanguageScreen();
  Tap(Set(1).languages[0]);
  EXPECT_EQ(View_LocalizationSettings::Instance->_LanguageType, EnumLanguage::Indonesia);
  EXPECT_EQ(play->text, "Main");
  for (int set = 0; set < 2; ++set) {
    EXPECT_EQ(Sprite(Set(set).languages[0]), "menu/lang_on") << "set " << set;
    EXPECT_EQ(Sprite(Set(set).languages[1]), "menu/lang_off") << "set " << set;
  }
  EXPECT_EQ(Audio().PlayCount("sfxButtonConfirm"), 1u);

  // OK shows the title again, with its picture in the language chosen.
  Tap(scene().languageOkButton);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::TITLE_SCREEN);
  EXPECT_FALSE(Shown(scene().languagePanel));
  EXPECT_EQ(scene()
                .titlePanel->transform()
                .Find("TitlePicture")
                ->gameObject()
                .GetComponent<engine::Image>()
                ->sprite,
            "catalog/title_indonesia");

  // A button id the language list doesn't have changes nothing and says nothing.
  scene().settings->ButtonLanguagePressed(2);
  EXPECT_EQ(Sprite(Set(0).languages[0]), "menu/lang_on");
  EXPECT_EQ(Sprite(Set(1).languages[1]), "menu/lang_off");
  // Still the one play from the language button: neither the OK tap nor the unknown id added
  // another.
  EXPECT_EQ(Audio().PlayCount("sfxButtonConfirm"), 1u);
}

// ---- Coin bar ------------------------------------------------------------------------

TEST_F(Menus, TheCoinBarShowsWhatChangedWhileItWasHidden) {
  Start();
  ASSERT_TRUE(stall->PlayFromTitle());
  EXPECT_FALSE(Shown(scene().coinBarPanel));  // hidden in play
  // The value checks rounding: as a float it is held as 1234567.625, which shows as 1,234,568,
  // where cutting off the fraction would give 1,234,567.
  GameDataManager::UpdateGold(1234567.6f);
  GameDataManager::UpdateDiamond(2500.0f, false);
  controller().ChangeScene(GAME_SCENE::STAGE_SELECTION);
  ASSERT_TRUE(Shown(scene().coinBarPanel));
  EXPECT_EQ(scene().coinBar->_tCoin->text, "1,234,568");
  EXPECT_EQ(scene().coinBar->_tDiamond->text, "2,500");
  EXPECT_EQ(scene().coinBar->_tDiamond2->text, "2,500");
}

// ---- Popups --------------------------------------------------------------------------

TEST_F(Menus, APackIsPaidWithDiamondsIntoTheSelectedEpisodesWallet) {
  const float kCoins[] = {100000.0f, 500000.0f, 2000000.0f};
  const float kPrice[] = {100.0f, 200.0f, 500.0f};
  const char* kText[] = {"100,000", "500,000", "2,000,000"};
  // 99 buys nothing, 100 only the first pack, 200 the first two and 500 all three, so every price
  // is also met exactly. With 200 and pack 1, the purchase leaves 0 diamonds and puts 500,000
  // coins in the wallet.
  for (const float diamonds : {99.0f, 100.0f, 200.0f, 500.0f}) {
    for (int pack = 0; pack < 3; ++pack) {
      // A new folder for each combination, so coins and diamonds saved by an earlier purchase
      // can't reach this one.
      TempFolder installation;
      stall.reset();
      // Start doesn't clear the sounds, and the reward sound is counted from zero for each
      // combination.
      Audio().Reset();
      Start(installation.path());
      // Selects wallet 1 for the coins; wallet 0 is read before the purchase and must be unchanged
      // after it.
      GameController::EpisodeSelectId = 1;
      SetDiamonds(diamonds);
      const float otherWallet = GameDataManager::GetTotalGoldCollected(0);
      Open(POPUP_DIALOG::SHOP_IAP);
      Tap(scene().packButtons[static_cast<std::size_t>(pack)]);
      const bool paid = diamonds >= kPrice[pack];
      const std::string name = std::to_string(diamonds) + " diamonds, pack " + std::to_string(pack);
      EXPECT_EQ(GameDataManager::GetTotalDiamondCollected(),
                paid ? diamonds - kPrice[pack] : diamonds)
          << name;
      EXPECT_EQ(GameDataManager::GetTotalGoldCollected(1), paid ? kCoins[pack] : 0.0f) << name;
      EXPECT_EQ(GameDataManager::GetTotalGoldCollected(0), otherWallet) << name;
      // A purchase that can't be paid leaves the shop open, while a paid one replaces it with the
      // reward.
      EXPECT_EQ(GameController::CurPopupDialog,
                paid ? POPUP_DIALOG::POPUP_REWARDS : POPUP_DIALOG::SHOP_IAP)
          << name;
      EXPECT_EQ(Audio().PlayCount("sfxBonusReward"), paid ? 1u : 0u) << name;
      if (paid) {
        EXPECT_EQ(scene().rewardPopup->_rewardText->text, kText[pack]) << name;
        EXPECT_EQ(scene().rewardPopup->_rewardImage->sprite, "stage/reward_coin") << name;
        // Both were saved at once.
        EXPECT_EQ(platform::SaveStore::Instance().Load<float>("TotalDiamondCollect", -1.0f),
                  diamonds - kPrice[pack])
            << name;
      }
      // Ends the run before installation goes out of scope at the end of this pass.
      stall.reset();
    }
  }
}

TEST_F(Menus, TheCampaignPaysOncePerInstallationBeforeMay2020) {
  // The first and third cases sit on either side of the deadline, one minute apart. January 2021
  // shows that the month can't be judged alone: 1 is below 5, but the year is past.
  const struct {
    platform::LocalDateTime now;
    bool pays;
  } cases[] = {
      {{2020, 4, 30, 23, 59, 0}, true},
      {{2019, 12, 15, 10, 0, 0}, true},  // an earlier year pays in every month
      {{2020, 5, 1, 0, 0, 0}, false},
      {{2021, 1, 1, 9, 0, 0}, false},
  };
  for (const auto& c : cases) {
    const std::string name = platform::Calendar::Format(c.now);
    TempFolder installation;
    stall.reset();
    Start(installation.path());
    ASSERT_TRUE(platform::LocalClock::Script(c.now));
    // Starting from 10 shows that the gift is added and not set: 10 + 5000 = 5010.
    SetDiamonds(10.0f);
    Open(POPUP_DIALOG::FREE_DIAMOND_CAMPAIGN);
    Tap(scene().claimButton);
    EXPECT_EQ(GameDataManager::GetTotalDiamondCollected(), c.pays ? 5010.0f : 10.0f) << name;
    EXPECT_EQ(GameDataManager::freeDiamond, c.pays ? 1 : 0) << name;
    // A refused claim must still have written 0; a key never stored would read as -1.
    EXPECT_EQ(platform::SaveStore::Instance().Load<int>("FreeDiamondCampaign_covid19", -1),
              c.pays ? 1 : 0)
        << name;
    EXPECT_EQ(GameController::CurPopupDialog,
              c.pays ? POPUP_DIALOG::POPUP_REWARDS : POPUP_DIALOG::NONE)
        << name;
    if (!c.pays) continue;
    EXPECT_EQ(scene().rewardPopup->_rewardText->text, "5000") << name;

    // The claim is kept: a second press, in this run or the next, only closes the popup.
    Restart();
    ASSERT_TRUE(platform::LocalClock::Script(c.now));
    Open(POPUP_DIALOG::FREE_DIAMOND_CAMPAIGN);
    Tap(scene().claimButton);
    EXPECT_EQ(GameDataManager::GetTotalDiamondCollected(), 5010.0f) << name;
    EXPECT_EQ(GameController::CurPopupDialog, POPUP_DIALOG::NONE) << name;
    EXPECT_EQ(platform::SaveStore::Instance().Load<int>("FreeDiamondCampaign_covid19", -1), 1);
    stall.reset();
  }
}

TEST_F(Menus, ThePromotionTurnsAPageEveryFiveSecondsAroundAndOpensItsStorePage) {
  // Opened links are recorded outside the run, so they are cleared before the test and again after
  // it.
  platform::LinkOpener::Instance().ClearRecorded();
  Start();
  const engine::PagedScrollView* pages = scene().promotion->_scrollSnap.Get();
  ASSERT_EQ(pages->pageCount(), 3);
  Open(POPUP_DIALOG::PROMO_LIMITED_EDITION);
  std::vector<int> seen;
  for (int turn = 0; turn < 4; ++turn) {
    // One full period crosses one turn wherever the timer stands, so the test needs no knowledge
    // of the starting page.
    world().Step(PromotionPage::kPageSeconds);
    seen.push_back(pages->currentPage());
  }
  // The turns started with the scene: the popup shows whichever page it has reached.
  EXPECT_EQ(seen.size(), 4u);
  // Compares neighbours only, with the wrap at the end: pages 1, 2, 0, 1 pass, since (2 + 1) % 3
  // is 0.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 3) << i;
  Tap(scene().storeButton);
  ASSERT_EQ(platform::LinkOpener::Instance().opened().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(platform::LinkOpener::Instance().opened()[0].rfind("https://", 0), 0u);
  platform::LinkOpener::Instance().ClearRecorded();
}

TEST_F(Menus, ASecondRewardReplacesTheFirstAndPlaysItsRevealAgain) {
  Start();
  UIPopUpReward* reward = scene().rewardPopup.Get();
  // The value is set before the popup is asked for, so the reveal opens with the right picture and
  // text.
  reward->SetRewardValue(CURRENCIES_TYPE::DIAMOND, "5");
  controller().ChangePopUpDialog(POPUP_DIALOG::POPUP_REWARDS);
  world().Step(1.0);
  ASSERT_TRUE(reward->_anim->IsInState("Shown"));
  EXPECT_EQ(reward->_rewardImage->sprite, "stage/reward_diamond");

  reward->SetRewardValue(CURRENCIES_TYPE::COIN, "1,200");
  // The same popup is already open here, so asking for it again must restart the reveal even
  // though the dialog value doesn't change.
  controller().ChangePopUpDialog(POPUP_DIALOG::POPUP_REWARDS);
  // Two frames are enough to enter the reveal but too few to finish it, which lets the next check
  // see it running.
  world().StepFrames(2);
  EXPECT_TRUE(reward->_anim->IsInState("Reveal"));
  EXPECT_EQ(reward->_rewardImage->sprite, "stage/reward_coin");
  EXPECT_EQ(reward->_rewardText->text, "1,200");

  // A tap on the dim closes it, as OK does.
  world().Step(1.0);
  world().TapAt(engine::Vector2{-5.5f, -3.0f});
  EXPECT_FALSE(Shown(scene().menu->_UIPopUpRewards));
  EXPECT_EQ(GameController::CurPopupDialog, POPUP_DIALOG::NONE);
}

TEST_F(Menus, TheExtraTimePriceDoublesWithEachPurchaseAndStartsAgainAtFive) {
  Start();
  ASSERT_TRUE(stall->PlayFromTitle());
  world().Step(2.5);
  SetDiamonds(100.0f);
  StageManager* stage = StageManager::Instance;
  // Taken before the first purchase, as the base for the time gained further down.
  const float time = stage->_time;
  // The counter beside the popup shows the diamonds of now, though the coin bar that also
  // fills it is off in play.
  const struct {
    const char* cost;
    const char* before;
    const char* after;
  } buys[] = {{"- 5", "100", "95"}, {"- 10", "95", "85"}};
  // Each pass buys once: 100 - 5 leaves 95, then 95 - 10 leaves 85. The counter is read both on
  // opening and after paying, so a stale number fails in either place.
  for (const auto& b : buys) {
    Open(POPUP_DIALOG::ADDTIME);
    EXPECT_EQ(scene().extraTimePopup->_tCost->text, b.cost);
    EXPECT_TRUE(Shown(scene().diamondCounter));
    EXPECT_EQ(scene().coinBar->_tDiamond2->text, b.before);
    Tap(scene().buyTimeButton);
    world().StepFrames(2);
    EXPECT_EQ(GameController::CurPopupDialog, POPUP_DIALOG::NONE) << b.cost;
    EXPECT_EQ(scene().coinBar->_tDiamond2->text, b.after);
  }
  // Opened without buying: the price has doubled to 20, but the total stays at 85.
  Open(POPUP_DIALOG::ADDTIME);
  EXPECT_EQ(scene().extraTimePopup->_tCost->text, "- 20");
  EXPECT_EQ(GameDataManager::GetTotalDiamondCollected(), 85.0f);
  // An infinite time can't be compared this way, since infinity is not greater than infinity plus
  // 59.
  if (std::isfinite(time)) {
    EXPECT_GT(stage->_time, time + 59.0f);
  }

  // The next stage's extra time costs 5 again.
  stage->ExitIngame();
  controller().ChangeScene(GAME_SCENE::STAGE_SELECTION);
  ASSERT_TRUE(stall->StartNextStage());
  Open(POPUP_DIALOG::ADDTIME);
  EXPECT_EQ(scene().extraTimePopup->_tCost->text, "- 5");
}

}  // namespace
