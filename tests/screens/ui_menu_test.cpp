/*
 * Checks which panels a menu router leaves on after a change of screen or popup, and what it sets
 * off beside them, such as sounds, badges, the clock and warnings. Tests ask the game controller
 * for a change, the router switches the panels it holds, and the names of the active ones are
 * compared with a table. The table tests first switch on the panels they watch, so one that the
 * router forgets to hide shows up as a surplus name. The current screen and popup are static state
 * of the controller, which is why the statics are reset before each build. A last test builds a
 * world with two panels only, to see how the router copes without the rest.
 */
#include "screens/ui_menu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/audio_manager.h"
#include "core/game_controller.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/time.h"
#include "platform/audio_toolkit.h"
#include "platform/data_folder.h"
#include "platform/preference_store.h"
#include "screens/ui_achievement.h"
#include "screens/ui_debug.h"
#include "screens/ui_extra_time.h"
#include "screens/ui_upgrade_notif.h"
#include "tests/support/game_statics.h"
#include "tests/support/world.h"

namespace {

using Names = std::set<std::string>;

// The router over 33 empty panels named after its fields, with what it calls beside it.
class UIMenuTest : public test::WorldTest {
 protected:
  void SetUp() override {
    test::ResetGameStatics();
    // The data folder is switched to memory first and the preference store closed after that, so
    // whatever opens the store next does so under the new setting.
    platform::DataFolder::SetMemoryOnly();
    platform::PreferenceStore::CloseInstance();
    platform::AudioToolkit::Instance().Reset();
    // The router looks at its panel fields when it wakes, which happens as this scope closes. That
    // is why they can still be assigned after AddComponent; a field left empty until then is
    // reported as missing.
    engine::BuildScope scope(world.scene());
    engine::GameObject* managers = world.Create("Managers");
    controller = managers->AddComponent<GameController>();
    managers->AddComponent<AudioManager>();
    engine::GameObject* popups = world.Create("Popups");
    extraTime = popups->AddComponent<UIExtraTime>();
    // The cost label is needed because opening the extra-time popup writes the price into it.
    extraTime->_tCost = world.Create("Cost", popups)->AddComponent<engine::Text>();
    // Panels are created in the order of kPanels, so the assignment below can pair field i with
    // panels[i]. Each object carries its field's name, which lets the tables name panels as text.
    for (UIMenu::Panel panel : UIMenu::kPanels)
      panels.push_back(world.Create(UIMenu::PanelName(panel)));
    engine::GameObject* screens = world.Create("Screens");
    menu = screens->AddComponent<UIMenu>();
    // kPanels holds pointers to members, so ->* picks the matching field of this router and one
    // loop fills them all.
    for (std::size_t i = 0; i < UIMenu::kPanels.size(); ++i) menu->*UIMenu::kPanels[i] = panels[i];
    // These components share the router's object. The tests read the savings badge and the debug
    // text to see that a change reached them.
    screens->AddComponent<UIAchievement>();
    notif = screens->AddComponent<UIUpgradeNotif>();
    debug = screens->AddComponent<UIDebug>();
    debug->_textDebug = world.Create("DebugText", screens)->AddComponent<engine::Text>();
  }

  // Returns a set, so two results compare without regard to order and a failure prints the panel
  // names. Only a panel's own active flag counts.
  Names Shown() const {
    Names on;
    for (engine::GameObject* panel : panels) {
      if (panel->activeSelf()) on.insert(panel->name());
    }
    return on;
  }
  // New panels start active, but every change switches some off, so tables call this before each
  // row to start from the same state.
  void ShowAll() {
    for (engine::GameObject* panel : panels) panel->SetActive(true);
  }
  engine::GameObject* Panel(UIMenu::Panel field) const { return (menu->*field).Get(); }

  GameController* controller = nullptr;
  UIExtraTime* extraTime = nullptr;
  UIMenu* menu = nullptr;
  UIUpgradeNotif* notif = nullptr;
  UIDebug* debug = nullptr;
  std::vector<engine::GameObject*> panels;
};

// No frame is stepped, so this is the state right after waking. The controller already says
// TITLE_SCREEN while the title panel is still off: it appears only with the first change of
// screen.
TEST_F(UIMenuTest, StartsWithTheDisclaimerAndTheCoinBarAndLeavesTheUnlockOfferAlone) {
  EXPECT_EQ(UIMenu::Instance.Get(), menu);
  // Every panel was on when the router woke; the unlock offer keeps what the scene gave it.
  EXPECT_EQ(Shown(), (Names{"_UIDisclaimer", "_UIGold", "_UIUnlockEpisode"}));
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::TITLE_SCREEN);
}

TEST_F(UIMenuTest, EachScreenShowsItsPanelsAndNothingElseOfTheScreenGroup) {
  // Since ShowAll switches on the popup panels too, each row also proves that a change of screen
  // closes any popup it does not list. Episode matters for ACHIEVEMENT: 0 and 1 have a panel each,
  // and 2 has none. The named screens are 0 to 15, so 16 is the first value outside; it hides the
  // panels like an empty row but also warns.
  const struct {
    GAME_SCENE scene;
    int episode;
    Names shown;  // besides the disclaimer and the second episode's intro, never touched
    bool stopsCoinLoop;
  } rows[] = {
      {GAME_SCENE::TITLE_SCREEN, 0, {"_titleScreen"}, false},
      {GAME_SCENE::SHOP, 0, {"_UIGold", "_stageSelect", "_shop"}, true},
      {GAME_SCENE::INGAME, 0, {"_inGame", "_inGameUI"}, true},
      {GAME_SCENE::STAGE_SELECTION, 0, {"_UIGold", "_stageSelect"}, true},
      {GAME_SCENE::ACHIEVEMENT, 0, {"_UIGold", "_achievement"}, false},
      {GAME_SCENE::ACHIEVEMENT, 1, {"_UIGold", "_achievement_ep2"}, false},
      {GAME_SCENE::ACHIEVEMENT, 2, {"_UIGold"}, false},
      {GAME_SCENE::PAUSE, 0, {"_inGame", "_inGameUI", "_gamePause"}, false},
      {GAME_SCENE::RESULT, 0, {"_inGame", "_inGameUI", "_gameResult"}, false},
      {GAME_SCENE::STAGE_CONFIRM, 0, {"_UIGold", "_stageSelect", "_stageConfirm"}, false},
      {GAME_SCENE::EXIT_GAMESCENE, 0, {"_titleScreen", "_exitScreen"}, false},
      {GAME_SCENE::REVIEW, 0, {"_UIGold", "_stageSelect", "_stageConfirm", "_review"}, false},
      {GAME_SCENE::EXIT_INGAMESCENE, 0, {"_inGame", "_inGameUI", "_UIExitIngameScreen"}, false},
      {GAME_SCENE::LANGUAGE_SELECTION, 0, {"_UILanguageSelection", "_titleScreen"}, false},
      {GAME_SCENE::EPISODE_SELECTION, 0, {"_UIEpisodeSelect"}, false},
      {GAME_SCENE::EVENT_STAGE_SELECT, 0, {}, false},
      {GAME_SCENE::MEDAL_MENU, 0, {"_inMedalMenu"}, false},
      {GAME_SCENE::STORY_MENU, 0, {"_intro", "_UIGold", "_stageSelect"}, false},
      {static_cast<GAME_SCENE>(16), 0, {}, false},
  };
  for (const auto& row : rows) {
    const int value = static_cast<int>(row.scene);
    // EXIT_GAMESCENE stops the clock, so each row starts again from 1. Otherwise the rows after it
    // would read the 0 it left behind.
    engine::Time::SetTimeScale(1.0f);
    GameController::EpisodeSelectId = row.episode;
    // Set by hand, so that a cleared flag after the change can only be the work of that change.
    notif->_savingNotifOn = true;
    // Events and warnings are emptied for each row, because the checks below look for a stop or
    // count warnings and would otherwise find those of earlier rows.
    platform::AudioToolkit::Instance().ClearEvents();
    world.log().Clear();
    ShowAll();

    controller->ChangeScene(row.scene);

    Names expected = row.shown;
    // These two panels stay on in each row because ShowAll switched them on and no screen change
    // touches them.
    expected.insert({"_UIDisclaimer", "_intro_Episode_2"});
    EXPECT_EQ(Shown(), expected) << "screen " << value << " episode " << row.episode;
    EXPECT_EQ(engine::Time::timeScale(), row.scene == GAME_SCENE::EXIT_GAMESCENE ? 0.0f : 1.0f)
        << "screen " << value;
    bool stopped = false;
    // Scans all the events, as other sounds may be logged around the stop. Only a Stop of this
    // very id counts, so a row that must not stop the loop fails on a stray one.
    for (const auto& e : platform::AudioToolkit::Instance().events()) {
      stopped =
          stopped || (e.kind == platform::AudioToolkit::EventKind::Stop && e.id == "sfxCoinLoop");
    }
    EXPECT_EQ(stopped, row.stopsCoinLoop) << "screen " << value;
    // The savings screen clears the savings badge; other screens check the wallet again.
    EXPECT_EQ(notif->_savingNotifOn, row.scene != GAME_SCENE::ACHIEVEMENT) << "screen " << value;
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), value > 15 ? 1u : 0u)
        << "screen " << value;
  }
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(UIMenuTest, EachPopupShowsItsPanelAndTheCoinBarFollowsTheScreen) {
  // The extra-time popup is the one that also brings up the diamond counter. HIDE behaves like
  // NONE. The named popups are 0 to 14, so 15 is the first value outside; it shows nothing and
  // warns once.
  const struct {
    POPUP_DIALOG popup;
    Names shown;  // of the 13 popup panels, and the diamond counter
  } rows[] = {
      {POPUP_DIALOG::NONE, {}},
      {POPUP_DIALOG::CREDITS, {"_UICredits"}},
      {POPUP_DIALOG::SHOP_IAP, {"_UIShopIAP"}},
      {POPUP_DIALOG::PROMO_LIMITED_EDITION, {"_UIPopUpPromo"}},
      {POPUP_DIALOG::DOUBLE_COIN, {"_UIDoubleCoin"}},
      {POPUP_DIALOG::ADDTIME, {"_UIAddTime", "_UIDiamond"}},
      {POPUP_DIALOG::EXIT_INGAMESCENE, {"_UIExitIngameScreen"}},
      {POPUP_DIALOG::OUT_OFF_ENERGY, {"_UIOutOfEnergy"}},
      {POPUP_DIALOG::DAILY_REWARDS, {"_UIDailyRewards"}},
      {POPUP_DIALOG::HIDE, {}},
      {POPUP_DIALOG::POPUP_REWARDS, {"_UIPopUpRewards"}},
      {POPUP_DIALOG::MENU_SETTINGS, {"_UIMenuSettings"}},
      {POPUP_DIALOG::FREE_DIAMONDS, {"_UIFreeDiamonds"}},
      {POPUP_DIALOG::UNLOCK_EPISODE_NOW, {"_UIUnlockEpisode"}},
      {POPUP_DIALOG::FREE_DIAMOND_CAMPAIGN, {"_UIFreeDiamondsCampaign"}},
      {static_cast<POPUP_DIALOG>(15), {}},
  };
  // The coin bar after a popup change, by screen and by what it showed before: the
  // unlock offer brings it, and the episode list hides it again when the popup closes.
  const struct {
    // Read a row as the screen, the bar before the change, and the bar after closing, after the
    // unlock offer and after any other popup. On the title screen the bar keeps its state unless
    // the offer brings it. In play it ends up hidden whatever the popup, the unlock offer
    // included.
    GAME_SCENE scene;
    bool barBefore;
    bool afterNone;
    bool afterUnlock;
    bool afterOthers;
  } screens[] = {
      {GAME_SCENE::TITLE_SCREEN, false, false, true, false},
      {GAME_SCENE::TITLE_SCREEN, true, true, true, true},
      {GAME_SCENE::INGAME, true, false, false, false},
      {GAME_SCENE::EPISODE_SELECTION, false, false, true, false},
      {GAME_SCENE::EPISODE_SELECTION, true, false, true, true},
  };
  // Only these panels are compared, because setting the screen directly leaves the others in
  // whatever state they had.
  const Names popupGroup = {"_UICredits",
                            "_UIShopIAP",
                            "_UIPopUpPromo",
                            "_UIDoubleCoin",
                            "_UIAddTime",
                            "_UIExitIngameScreen",
                            "_UIOutOfEnergy",
                            "_UIDailyRewards",
                            "_UIPopUpRewards",
                            "_UIMenuSettings",
                            "_UIFreeDiamonds",
                            "_UIUnlockEpisode",
                            "_UIFreeDiamondsCampaign",
                            "_UIDiamond"};
  // Each popup is opened on each of the five rows of screens, 80 changes in all. DAILY_REWARDS
  // therefore opens five times, which is where the five marks in the debug text at the end come
  // from.
  for (const auto& screen : screens) {
    for (const auto& row : rows) {
      const int value = static_cast<int>(row.popup);
      // A reward opened over the extra-time popup keeps both on, as the next test shows, so a
      // popup left from the row before could change the result of this one.
      controller->ChangePopUpDialog(POPUP_DIALOG::NONE);  // no extra-time popup before it
      // Written straight into the static rather than through ChangeScene, which would switch
      // panels and the coin bar itself and spoil the starting state that the row describes.
      GameController::CurScene = screen.scene;
      for (engine::GameObject* panel : panels) {
        if (popupGroup.count(panel->name()) != 0) panel->SetActive(true);
      }
      // Starts off, unlike the rest of its group, because a popup change does not hide this
      // counter. Left on, it would turn up in the result of each row.
      Panel(&UIMenu::_UIDiamond)->SetActive(false);
      Panel(&UIMenu::_UIGold)->SetActive(screen.barBefore);
      world.log().Clear();

      controller->ChangePopUpDialog(row.popup);

      Names popupsShown;
      for (const std::string& name : Shown()) {
        if (popupGroup.count(name) != 0) popupsShown.insert(name);
      }
      EXPECT_EQ(popupsShown, row.shown) << "popup " << value;
      // NONE and HIDE both count as closing, the unlock offer has its own column, and all else,
      // the unknown value 15 included, shares the last one.
      const bool bar = row.popup == POPUP_DIALOG::NONE || row.popup == POPUP_DIALOG::HIDE
                           ? screen.afterNone
                       : row.popup == POPUP_DIALOG::UNLOCK_EPISODE_NOW ? screen.afterUnlock
                                                                       : screen.afterOthers;
      EXPECT_EQ(Panel(&UIMenu::_UIGold)->activeSelf(), bar)
          << "popup " << value << " on screen " << static_cast<int>(screen.scene);
      EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), value > 14 ? 1u : 0u)
          << "popup " << value;
    }
  }
  // The daily rewards leave their mark in the debug text, once per opening.
  EXPECT_EQ(debug->_textDebug->text,
            "POPUP_DIALOG DAILY_REWARDSPOPUP_DIALOG DAILY_REWARDSPOPUP_DIALOG DAILY_REWARDS"
            "POPUP_DIALOG DAILY_REWARDSPOPUP_DIALOG DAILY_REWARDS");
}

// The reward is the popup that stacks instead of replacing what is open. The test follows how the
// controller records the pair, then how one key press takes both down.
TEST_F(UIMenuTest, ARewardOverTheExtraTimePopupShowsBothAndOneBackKeyClosesThem) {
  controller->ChangeScene(GAME_SCENE::INGAME);
  extraTime->_diamondReq = 20.0f;
  controller->ChangePopUpDialog(POPUP_DIALOG::ADDTIME);
  EXPECT_EQ(extraTime->_tCost->text, "- 20");
  extraTime->_diamondReq = 40.0f;  // a purchase doubles it; the text keeps what was shown

  controller->ChangePopUpDialog(POPUP_DIALOG::POPUP_REWARDS);
  EXPECT_TRUE(Panel(&UIMenu::_UIAddTime)->activeSelf());
  EXPECT_TRUE(Panel(&UIMenu::_UIPopUpRewards)->activeSelf());
  // The records differ while both are open: the instance keeps ADDTIME as current and notes the
  // reward in _prevPopupDialog, while the static CurPopupDialog names the reward. Code that asks
  // which popup is open gets a different answer depending on which one it reads.
  EXPECT_EQ(controller->_curPopupDialog, POPUP_DIALOG::ADDTIME);
  EXPECT_EQ(controller->_prevPopupDialog, POPUP_DIALOG::POPUP_REWARDS);
  EXPECT_EQ(GameController::CurPopupDialog, POPUP_DIALOG::POPUP_REWARDS);
  // The price has been 40 since the purchase, so a second opening of the extra-time popup would
  // have written - 40. The old text proves that it was left alone under the reward.
  EXPECT_EQ(extraTime->_tCost->text, "- 20");

  world.PressKey(engine::KeyCode::Escape);
  EXPECT_FALSE(Panel(&UIMenu::_UIAddTime)->activeSelf());
  EXPECT_FALSE(Panel(&UIMenu::_UIPopUpRewards)->activeSelf());
  EXPECT_EQ(controller->_curPopupDialog, POPUP_DIALOG::NONE);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::INGAME);  // the key only closed them

  // The diamond counter is no popup: it stays until the next screen change.
  EXPECT_TRUE(Panel(&UIMenu::_UIDiamond)->activeSelf());
  // Changing to the screen that is already current still runs the whole switch, which is what
  // clears the counter here.
  controller->ChangeScene(GAME_SCENE::INGAME);
  EXPECT_FALSE(Panel(&UIMenu::_UIDiamond)->activeSelf());
}

// Both starters show a panel and stop the music but leave CurScene alone. Music is started before
// each call, since silence afterwards proves nothing if none was playing, and the first call has
// already stopped it once.
TEST_F(UIMenuTest, TheIntroStartersShowTheirPanelWithoutAScreenChange) {
  controller->ChangeScene(GAME_SCENE::STAGE_SELECTION);
  platform::AudioToolkit::Instance().PlayMusic("mskMenuLoop");
  menu->PlayIntroStory();
  EXPECT_TRUE(Panel(&UIMenu::_intro_Episode_2)->activeSelf());
  EXPECT_TRUE(platform::AudioToolkit::Instance().currentMusic().empty());

  platform::AudioToolkit::Instance().PlayMusic("mskMenuLoop");
  menu->PlayIntro();
  EXPECT_TRUE(Panel(&UIMenu::_titleScreen)->activeSelf());
  // The stage list stays on under the title panel. A real change to another screen would have
  // hidden it, as the table of screens shows.
  EXPECT_TRUE(Panel(&UIMenu::_stageSelect)->activeSelf());
  EXPECT_TRUE(platform::AudioToolkit::Instance().currentMusic().empty());
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::STAGE_SELECTION);
}

// Stands apart from the fixture, which fills each field, and builds a router that has just two of
// its panels.
TEST(UIMenuPanels, AMissingPanelIsToldOnceAndTheOthersStillSwitch) {
  test::World world;
  test::ResetGameStatics();
  GameController* controller = nullptr;
  engine::GameObject* title = nullptr;
  engine::GameObject* coins = nullptr;
  {
    engine::BuildScope scope(world.scene());
    controller = world.Create("Managers")->AddComponent<GameController>();
    auto* menu = world.Create("Screens")->AddComponent<UIMenu>();
    title = world.Create("Title");
    coins = world.Create("Coins");
    menu->_titleScreen = title;
    menu->_UIGold = coins;
  }
  // The router woke when the block above closed and gave one warning for each empty field. With 33
  // fields and two filled, that makes 31.
  EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), UIMenu::kPanelCount - 2);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "no panel _UIAddTime"));

  controller->ChangeScene(GAME_SCENE::STAGE_SELECTION);
  EXPECT_FALSE(title->activeSelf());
  EXPECT_TRUE(coins->activeSelf());
  // CREDITS has no panel in this world, so this change has to pass over an empty field without
  // failing.
  controller->ChangePopUpDialog(POPUP_DIALOG::CREDITS);
  controller->ChangeScene(GAME_SCENE::TITLE_SCREEN);
  EXPECT_TRUE(title->activeSelf());
  EXPECT_FALSE(coins->activeSelf());
  // The same count as after waking: three changes that met empty fields have added no further
  // warnings.
  EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), UIMenu::kPanelCount - 2);
  // There is no fixture here to tear the world down, so the test does it itself.
  world.Shutdown();
}

}  // namespace
