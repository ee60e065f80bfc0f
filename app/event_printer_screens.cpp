// The screens' lines: each screen change with the screen it left, each popup change with
// the popup it replaced.
#include <cstdio>
#include <string>

#include "app/event_printer.h"
#include "app/report.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/game_object.h"
#include "platform/preference_store.h"
#include "screens/ui_game_result.h"
#include "stage/stage_manager.h"
#include "stage/stage_rules.h"

namespace app {

namespace {

// Looks the name up by the enum's number, so the table must keep the enum's order: a scene added
// in the middle of GAME_SCENE needs its name at the same place here, or the names after it shift.
const char* ScreenName(GAME_SCENE scene) {
  static constexpr const char* kNames[] = {"TITLE_SCREEN",
                                           "SHOP",
                                           "INGAME",
                                           "STAGE_SELECTION",
                                           "ACHIEVEMENT",
                                           "PAUSE",
                                           "RESULT",
                                           "STAGE_CONFIRM",
                                           "EXIT_GAMESCENE",
                                           "REVIEW",
                                           "EXIT_INGAMESCENE",
                                           "LANGUAGE_SELECTION",
                                           "EPISODE_SELECTION",
                                           "EVENT_STAGE_SELECT",
                                           "MEDAL_MENU",
                                           "STORY_MENU"};
  // As unsigned, a negative value becomes a very large one, so the single upper test below catches
  // both ends and gives UNKNOWN.
  const auto i = static_cast<unsigned>(scene);
  return i < sizeof kNames / sizeof kNames[0] ? kNames[i] : "UNKNOWN";
}

// Works as ScreenName does and carries the same duty: the entries must stand in the order of
// POPUP_DIALOG.
const char* PopupName(POPUP_DIALOG popup) {
  static constexpr const char* kNames[] = {"NONE",
                                           "CREDITS",
                                           "SHOP_IAP",
                                           "PROMO_LIMITED_EDITION",
                                           "DOUBLE_COIN",
                                           "ADDTIME",
                                           "EXIT_INGAMESCENE",
                                           "OUT_OFF_ENERGY",
                                           "DAILY_REWARDS",
                                           "HIDE",
                                           "POPUP_REWARDS",
                                           "MENU_SETTINGS",
                                           "FREE_DIAMONDS",
                                           "UNLOCK_EPISODE_NOW",
                                           "FREE_DIAMOND_CAMPAIGN"};
  const auto i = static_cast<unsigned>(popup);
  return i < sizeof kNames / sizeof kNames[0] ? kNames[i] : "UNKNOWN";
}

// Turns the two announcements of the event manager into lines as they come, with no work per
// frame. Screens also go to the report, popups only to the event lines.
class ScreenEventLines : public EventLines {
 protected:
  void OnEnable() override {
    EventManager::onChangeGameSceneEvent.Add<&ScreenEventLines::OnChangeGameScene>(this);
    EventManager::onChangePopUpDialogEvent.Add<&ScreenEventLines::OnChangePopUpDialog>(this);
  }
  void OnDisable() override {
    // Each Remove names the same method and object as its Add in OnEnable; a handler added there
    // needs its partner here.
    EventManager::onChangeGameSceneEvent.Remove<&ScreenEventLines::OnChangeGameScene>(this);
    EventManager::onChangePopUpDialogEvent.Remove<&ScreenEventLines::OnChangePopUpDialog>(this);
  }

 private:
  void OnChangeGameScene(GAME_SCENE scene) {
    // The controller records the screen left before it announces the new one.
    const GameController* controller = GameController::Instance;
    const char* from = controller != nullptr ? ScreenName(controller->_prevScene) : "UNKNOWN";
    const char* to = ScreenName(scene);
    if (EventPrinter* out = printer()) {
      out->Begin("screen");
      out->Append(",\"from\":\"%s\",\"to\":\"%s\"", from, to);
      out->Finish();
    }
    // Room to spare: the longest names have 18 characters, so the text takes at most 7 + 18 + 4 +
    // 18 = 47 and the ending null.
    char text[96];
    std::snprintf(text, sizeof text, "screen %s -> %s", from, to);
    Report::Line(text);
  }

  void OnChangePopUpDialog(POPUP_DIALOG popup) {
    // What was shown before: the last one announced (the router may rewrite the record).
    const POPUP_DIALOG from = _shown;
    // Moved on even when there is no printer, so the next line still names the right popup as the
    // one replaced.
    _shown = popup;
    if (EventPrinter* out = printer()) {
      out->Begin("popup");
      out->Append(",\"from\":\"%s\",\"to\":\"%s\"", PopupName(from), PopupName(popup));
      out->Finish();
    }
  }

  // The first popup announced is therefore told as coming from NONE.
  POPUP_DIALOG _shown = POPUP_DIALOG::NONE;
};

// Once a result has recorded its outcome: the stage, its outcome and stars, the stage
// number now stored, the wins, the difficulty counter for the next stage and the coins of
// the stage's reward.
class ResultEventLines : public EventLines {
 protected:
  void OnEnable() override {
    EventManager::onChangeGameSceneEvent.Add<&ResultEventLines::OnChangeGameScene>(this);
  }
  void OnDisable() override {
    EventManager::onChangeGameSceneEvent.Remove<&ResultEventLines::OnChangeGameScene>(this);
  }
  // A win is recorded at the end of the count-up, or as the result is left before it.
  void Update() override {
    // The scene change only raises this flag, because the outcome may not be recorded yet at that
    // moment. Update then asks each frame until it is, and writes the line once.
    if (!_pending) return;  // most frames: no result is waiting
    EventPrinter* out = printer();
    // The result screen is reached through the printer, so without a printer the flag stays up and
    // the question is asked again next frame.
    const UIGameResult* result = out != nullptr ? out->_result.Get() : nullptr;
    if (result == nullptr || !result->outcomeRecorded()) return;
    // Lowered before the line is written, and raised again only by the next change to RESULT,
    // which gives one line for each result.
    _pending = false;
    const bool win = result->_stats == GAME_STATS::WIN;
    const StageManager* stage = StageManager::Instance;
    const std::string_view difficulty =
        stage != nullptr ? StageRules::NameOf(stage->CurRandomVariety) : std::string_view();
    out->Begin("result");
    // Stars and reward are written as 0 for a loss, whatever the result screen holds. The stored
    // stage and the wins are read now, after the outcome was recorded, so they show the state that
    // follows it.
    out->Append(",\"stage\":%d,\"outcome\":\"%s\",\"stars\":%d,\"stored\":%d,\"wins\":%d",
                result->stagePlayed(), win ? "win" : "lose", win ? result->starsEarned() : 0,
                platform::PreferenceStore::Instance().GetInt("StageProgress", 0),
                GameDataManager::TotalWins);
    // A string_view need not end in a null, so its length is passed along with it. Without a stage
    // manager the name is empty and the progress 0.
    out->Append(",\"difficulty\":\"%.*s\",\"progress\":%d,\"reward\":%d",
                static_cast<int>(difficulty.size()), difficulty.data(),
                stage != nullptr ? stage->progress : 0, win ? result->_goldReward : 0);
    out->Finish();
    Report::Count(win ? "results won" : "results lost");
  }

 private:
  void OnChangeGameScene(GAME_SCENE scene) {
    // Other scenes leave the flag as it is: a win recorded only as the result is being left must
    // still find it raised.
    if (scene == GAME_SCENE::RESULT) _pending = true;
  }

  bool _pending = false;
};

}  // namespace

void AddScreenEventLines(engine::GameObject& printer) {
  // Two separate components, so the wait for an outcome does not touch the screen and popup lines.
  printer.AddComponent<ScreenEventLines>();
  printer.AddComponent<ResultEventLines>();
}

}  // namespace app
