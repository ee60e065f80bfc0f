#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "platform/ads_sdk.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

class UIGameResult;
class UIDialogManager;
class UITutorial;

namespace app {

struct StallScene;

// Tells what happens, from the hub's events: one JSON object per line on an output stream
// (for scripts: `--events`), and the run's summary lines and counters in the report. Lines
// are built in a fixed buffer; events are rare (screens, stage start and end, customers,
// serves, coins), never per frame. The printer itself tells the stage's events; every
// other area has its own EventLines component beside it, in a file of its own.
//
//   {"t":3.625,"event":"screen","from":"TITLE_SCREEN","to":"STAGE_SELECTION"}
//   {"t":9.500,"event":"popup","from":"NONE","to":"ADDTIME"}
//   {"t":12.016,"event":"stage_start","stage":1,"progress":1,"difficulty":"EASY",...}
//   {"t":19.031,"event":"customer_arrive","slot":0,"look":"Pavok","mood":"patient","patience":3647.2}
//   {"t":41.500,"event":"serve","slot":0}           an item the customer accepted
//   {"t":41.500,"event":"wrong_item","slot":0}      a refused item
//   {"t":43.250,"event":"order_complete","slot":0}  the coin shows
//   {"t":44.000,"event":"coin_tap","slot":0}
//   {"t":45.600,"event":"coin","value":143.00}      a coin lands in the collector
//   {"t":44.000,"event":"customer_leave","slot":0,"mood":"happy"}
//   {"t":90.000,"event":"stage_end","stage":1,"outcome":"win","coins":15210,...}
//   {"t":90.700,"event":"result","stage":1,"outcome":"win","stars":2,"stored":2,"wins":1,...}
//                 once the result has recorded the outcome (a loss at once, a win after
//                 its count-up): the stage number stored, the wins, the difficulty counter
//   {"t":52.500,"event":"bin","desk":1,"penalty":false}  a dish thrown away (it costs the
//                 stage when the penalty is the bin)
//   {"t":0.016,"event":"ad","what":"load_requested","format":"rewarded"}
//                 what: load_requested, loaded, load_failed, shown, reward, closed
//   {"t":14.200,"event":"house_ad","what":"shown"}   also closed, and link (its button)
//   {"t":14.250,"event":"diamonds","change":5,"total":5}
//   {"t":0.016,"event":"monthly_event","month":"March","year":2027,"points":12}
//   {"t":52.300,"event":"event_point","point":1,"total":13}
//   {"t":980.100,"event":"month_complete","month":"March","year":2027,"points":300}
//   {"t":20.100,"event":"dialog_start","name":"StoryDialog_0001"}
//   {"t":20.100,"event":"dialog_line","name":"StoryDialog_0001","node":"n02","side":"other",
//    "speaker":"Nek Ijah"}
//   {"t":61.000,"event":"dialog_end","name":"StoryDialog_0001"}
//   {"t":12.500,"event":"tutorial_step","step":"SetTutoria_DragKuah","gesture":"DRAG_DROP",
//    "stop":"TOPPING_READY"}
// Ad lines come from the ads SDK's own record of what it did (no unit id is printed), on
// the main thread even when the SDK works on its own.
class EventPrinter final : public engine::Component {
 public:
  // JSON lines go here (not owned); none are printed while it is null.
  std::FILE* _out = nullptr;
  // The house ad's panel, watched for showing and hiding.
  engine::Ref<engine::GameObject> _houseAdPanel;
  // The recycle bin (a dish dropped on it is a bin line) and the result screen, whose
  // recorded outcome is a result line.
  engine::Ref<engine::GameObject> _bin;
  engine::Ref<UIGameResult> _result;

  // The house ad's link button was pressed.
  void OnHouseAdLink();

  long long linesPrinted() const { return _linesPrinted; }

  // Starts a line with the game time and the event name; Finish closes and prints it.
  void Begin(const char* event);
  void Append(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // ,"key":value with that many decimals, or ,"key":null when the value is not finite.
  void AppendNumber(const char* key, double value, int decimals);
  // ,"key":"value" with the value escaped for JSON (texts from data files may hold quotes).
  void AppendString(const char* key, std::string_view value);
  void Finish();
  // ,"episode":e,"event_stage":true|false for the selected episode.
  void AppendEpisode();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnGameStart();
  void OnGameEnd();
  void OnChangeGameScene(GAME_SCENE scene);
  void OnCustomerRequest(int id);
  void OnCustomerEndRequest(int id, CUSTOMER_STATE state);
  void OnPlayCustomerAnimation(int id, CUSTOMER_ANIMATION anim);
  void OnCustomerPay(int id);
  void OnCustomerCoinCollect(int id);
  void OnAddCoin(float value);
  void OnServeItemDesk(int desk);
  void OnDiamonds();
  void OnAdEvent(platform::AdsEventKind kind, platform::AdFormat format);
  void HouseAdLine(const char* what);
  // Out of line: the panel is watched every frame and changes a few times a run.
  [[gnu::noinline]] void HouseAdShown(bool shown);

  char _line[512];
  std::size_t _length = 0;
  long long _linesPrinted = 0;
  bool _stageEnded = false;  // the stage ended and its end has not been told yet
  bool _houseAdShown = false;
  float _diamondsSeen = 0.0f;
};

// One area's lines: a component on the printer's object that hears its area's hub events
// and writes them through the printer.
class EventLines : public engine::Component {
 protected:
  EventPrinter* printer() const { return GetComponent<EventPrinter>(); }
};

// The areas' lines, each added to the printer's object by its own file.
void AddScreenEventLines(engine::GameObject& printer);   // screen, popup, result
void AddServiceEventLines(engine::GameObject& printer);  // sign_in, achievement, cloud_load,
                                                         // cloud_save, link, quit
void AddEpisodeEventLines(engine::GameObject& printer);  // episode_select, episode_unlock,
                                                         // event_stage_unlock, event_reward
void AddSavingsEventLines(engine::GameObject& printer);  // deposit, rung, savings_complete,
                                                         // ending
// monthly_event (the month or null, the year, its points), event_point (points landed, the
// month's total), month_complete
void AddMonthlyEventLines(engine::GameObject& printer);
// dialog_start, dialog_line (name, node, side, speaker), dialog_end
void AddDialogEventLines(engine::GameObject& printer, UIDialogManager& dialogs);
// tutorial_step (the step, its gesture and the action that ends it; EndTutorial at the end)
void AddTutorialEventLines(engine::GameObject& printer, UITutorial& tutorial);

// Puts the printer in the scene (it prints nothing until given an output).
void BuildEventPrinter(engine::Engine& engine, StallScene& scene);

}  // namespace app
