/*
 * Turns game events into JSON lines on an optional stream and into counters and summary lines in
 * the report. Handlers are attached in OnEnable and detached in OnDisable. A line is made by
 * Begin, some Append calls and Finish, which share one buffer, so it has to be finished before the
 * next one begins. A stage's end takes two steps: OnGameEnd sets a flag, and the next change to
 * the result or stage selection scene prints the outcome. Ad events pass through the main thread
 * dispatcher, while the house ad's panel is polled in Update.
 */
#include "app/event_printer.h"

#include <cmath>
#include <cstdarg>
#include <string>

#include "app/report.h"
#include "app/scene_assembly.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "platform/main_thread_dispatcher.h"
#include "stage/customer_class.h"
#include "stage/customer_manager.h"
#include "stage/customer_slot.h"
#include "stage/customer_type.h"
#include "stage/recycle_bin_slot.h"
#include "stage/stage_manager.h"
#include "stage/stage_rules.h"

namespace app {

namespace {

const char* MoodName(CUSTOMER_STATE state) {
  switch (state) {
    case CUSTOMER_STATE::HAPPY:
      return "happy";
    case CUSTOMER_STATE::ANGRY:
      return "angry";
    default:
      return "other";
  }
}

// The SDK's steps that make a line, by the name the line gives them.
const char* AdStepName(platform::AdsEventKind kind) {
  switch (kind) {
    case platform::AdsEventKind::LoadRequested:
      return "load_requested";
    case platform::AdsEventKind::Loaded:
      return "loaded";
    case platform::AdsEventKind::LoadFailed:
      return "load_failed";
    case platform::AdsEventKind::Shown:
      return "shown";
    case platform::AdsEventKind::RewardEarned:
      return "reward";
    case platform::AdsEventKind::Closed:
      return "closed";
    default:
      // Null marks a step that makes no line; the SDK listener and OnAdEvent both test for it.
      return nullptr;
  }
}

// Null covers a missing manager, a slot number out of range and a counter without a customer, so
// callers need one check. The range is tested before the list is indexed.
CustomerClass* CustomerAt(int slot) {
  CustomerManager* manager = CustomerManager::Instance;
  if (manager == nullptr || slot < 0 || slot >= CustomerManager::kSlotCount) return nullptr;
  CustomerSlot* counter = manager->_customerSlotList[static_cast<std::size_t>(slot)].Get();
  return counter != nullptr ? counter->customer.Get() : nullptr;
}

}  // namespace

// Each Add here needs its matching Remove in OnDisable, or the hub would go on calling a disabled
// printer.
void EventPrinter::OnEnable() {
  EventManager::onGameStartEvent.Add<&EventPrinter::OnGameStart>(this);
  EventManager::onGameEndEvent.Add<&EventPrinter::OnGameEnd>(this);
  EventManager::onChangeGameSceneEvent.Add<&EventPrinter::OnChangeGameScene>(this);
  EventManager::onCustomerRequestEvent.Add<&EventPrinter::OnCustomerRequest>(this);
  EventManager::onCustomerEndRequestEvent.Add<&EventPrinter::OnCustomerEndRequest>(this);
  EventManager::onPlayCustomerAnimationEvent.Add<&EventPrinter::OnPlayCustomerAnimation>(this);
  EventManager::onCustomerPayEvent.Add<&EventPrinter::OnCustomerPay>(this);
  EventManager::onCustomerCoinCollectEvent.Add<&EventPrinter::OnCustomerCoinCollect>(this);
  EventManager::onAddCoinEvent.Add<&EventPrinter::OnAddCoin>(this);
  EventManager::onServeItemDeskEvent.Add<&EventPrinter::OnServeItemDesk>(this);
  EventManager::onUpdateTotalUIDiamondEvent.Add<&EventPrinter::OnDiamonds>(this);
  // The diamonds event carries no amount, so OnDiamonds works out the change from this starting
  // total.
  _diamondsSeen = GameDataManager::GetTotalDiamondCollected();
  // The SDK may tell from its own thread: only the weak handle goes there.
  const engine::Ref<EventPrinter> self(this);
  platform::AdsSdk::Instance().SetListener([self](const platform::AdsEvent& e) {
    // Steps without a line are dropped here, before anything is queued for the main thread.
    if (AdStepName(e.kind) == nullptr) return;
    const platform::AdsEventKind kind = e.kind;
    const platform::AdFormat format = e.format;
    // The kind and format are copied into the task because the event is only a reference into the
    // SDK's call. The handle is resolved inside the task, on the main thread, so a printer
    // destroyed in the meantime is skipped.
    platform::MainThreadDispatcher::Instance().RunOnMainThread([self, kind, format] {
      if (EventPrinter* printer = self.Get()) printer->OnAdEvent(kind, format);
    });
  });
}

void EventPrinter::OnDisable() {
  EventManager::onGameStartEvent.Remove<&EventPrinter::OnGameStart>(this);
  EventManager::onGameEndEvent.Remove<&EventPrinter::OnGameEnd>(this);
  EventManager::onChangeGameSceneEvent.Remove<&EventPrinter::OnChangeGameScene>(this);
  EventManager::onCustomerRequestEvent.Remove<&EventPrinter::OnCustomerRequest>(this);
  EventManager::onCustomerEndRequestEvent.Remove<&EventPrinter::OnCustomerEndRequest>(this);
  EventManager::onPlayCustomerAnimationEvent.Remove<&EventPrinter::OnPlayCustomerAnimation>(this);
  EventManager::onCustomerPayEvent.Remove<&EventPrinter::OnCustomerPay>(this);
  EventManager::onCustomerCoinCollectEvent.Remove<&EventPrinter::OnCustomerCoinCollect>(this);
  EventManager::onAddCoinEvent.Remove<&EventPrinter::OnAddCoin>(this);
  EventManager::onServeItemDeskEvent.Remove<&EventPrinter::OnServeItemDesk>(this);
  EventManager::onUpdateTotalUIDiamondEvent.Remove<&EventPrinter::OnDiamonds>(this);
  // An empty listener stops new ad events; a task already queued can still run afterwards and
  // print its line.
  platform::AdsSdk::Instance().SetListener({});
}

void EventPrinter::Update() {
  // An unset panel counts as hidden, so no line comes until one is assigned and shown.
  const bool shown = _houseAdPanel && _houseAdPanel->activeInHierarchy();
  if (shown == _houseAdShown) return;
  HouseAdShown(shown);
}

void EventPrinter::HouseAdShown(bool shown) {
  // Stored before printing, so the next Update sees no difference and each change gives one line.
  _houseAdShown = shown;
  HouseAdLine(shown ? "shown" : "closed");
}

// Without an output a line is only counted: nothing is formatted.
void EventPrinter::Begin(const char* event) {
  _length = 0;
  if (_out == nullptr) return;
  Append("{\"t\":%.3f,\"event\":\"%s\"", static_cast<double>(engine::Time::time()), event);
}

// Adds formatted text at the end of the line, cutting it at the buffer's size. The length check
// also keeps the subtraction below from wrapping around.
void EventPrinter::Append(const char* format, ...) {
  if (_out == nullptr || _length >= sizeof _line) return;
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(_line + _length, sizeof _line - _length, format, args);
  va_end(args);
  if (n > 0) _length += static_cast<std::size_t>(n);
  // vsnprintf returns the length it wanted, not what fitted: at length 500, a 40-character piece
  // gives 540, which is cut to 511. That is the terminator's place, so Finish never reads past the
  // buffer.
  if (_length >= sizeof _line) _length = sizeof _line - 1;
}

void EventPrinter::AppendNumber(const char* key, double value, int decimals) {
  if (_out == nullptr) return;
  // JSON has no infinity or NaN: a value without a number prints as null.
  if (std::isfinite(value)) {
    Append(",\"%s\":%.*f", key, decimals, value);
  } else {
    Append(",\"%s\":null", key);
  }
}

void EventPrinter::AppendString(const char* key, std::string_view value) {
  if (_out == nullptr) return;
  Append(",\"%s\":\"", key);
  for (const char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      Append("\\%c", c);
    } else if (u < 0x20) {
      Append("\\u%04x", u);
    } else {
      Append("%c", c);
    }
  }
  Append("\"");
}

void EventPrinter::Finish() {
  // Counted before the output check, so linesPrinted also grows when no stream is set.
  ++_linesPrinted;
  if (_out == nullptr) return;
  Append("}\n");
  std::fwrite(_line, 1, _length, _out);
  std::fflush(_out);  // a script reading a pipe sees each event as it happens
}

void EventPrinter::OnGameStart() {
  const StageManager* stage = StageManager::Instance;
  if (stage == nullptr) return;
  // Drops an end still waiting from an earlier stage, which would otherwise be told with this
  // stage's numbers.
  _stageEnded = false;
  // These names are string views, which need not end in a null character; hence "%.*s" with an
  // explicit length below, cast to the int that printf expects.
  const std::string_view difficulty = StageRules::NameOf(stage->CurRandomVariety);
  const std::string_view mode = StageRules::NameOf(stage->CurRandomGameModeVariety);
  const std::string_view penalty = StageRules::NameOf(stage->CurRandomGamePenalty);
  Begin("stage_start");
  Append(
      ",\"stage\":%d,\"progress\":%d,\"replay\":%s,\"difficulty\":\"%.*s\",\"mode\":\"%.*s\","
      "\"penalty\":\"%.*s\"",
      stage->_curStage, stage->progress, stage->progressStageComplete ? "false" : "true",
      static_cast<int>(difficulty.size()), difficulty.data(), static_cast<int>(mode.size()),
      mode.data(), static_cast<int>(penalty.size()), penalty.data());
  AppendEpisode();
  AppendNumber("time", stage->_time, 0);
  AppendNumber("goal", stage->GetGoalValue(), 0);
  AppendNumber("coin_goal", stage->_maxGoal, 0);
  Append(",\"serve_goal\":%d", stage->_customerServedGoal);
  Append(",\"toppings\":[");
  for (std::size_t i = 0; i < stage->_toppingUnlock.size(); ++i) {
    // The comma goes before each entry but the first: 1 and 4 print as [1,4], and an empty list as
    // [].
    Append(i == 0 ? "%d" : ",%d", stage->_toppingUnlock[i]);
  }
  Append("],\"drinks\":[");
  for (std::size_t i = 0; i < stage->_drinkUnlock.size(); ++i) {
    Append(i == 0 ? "%d" : ",%d", stage->_drinkUnlock[i]);
  }
  Append("]");
  Finish();

  Report::Count("stages started");
  char text[160];
  std::snprintf(text, sizeof text, "stage %d starts: %.*s, %.*s, penalty %.*s%s", stage->_curStage,
                static_cast<int>(difficulty.size()), difficulty.data(),
                static_cast<int>(mode.size()), mode.data(), static_cast<int>(penalty.size()),
                penalty.data(), stage->progressStageComplete ? "" : " (replay)");
  Report::Line(text);
}

void EventPrinter::OnGameEnd() { _stageEnded = true; }

void EventPrinter::AppendEpisode() {
  const GameController* controller = GameController::Instance;
  // Episode 2 counts as an event stage by its number alone, even without a controller.
  const bool event = GameController::EpisodeSelectId == 2 ||
                     (controller != nullptr && controller->_isEventStageSelected);
  Append(",\"episode\":%d,\"event_stage\":%s", GameController::EpisodeSelectId,
         event ? "true" : "false");
}

// Prints the end of a stage once the next scene shows how it ended: RESULT gives win or lose by
// points, STAGE_SELECTION means the player left.
void EventPrinter::OnChangeGameScene(GAME_SCENE scene) {
  if (!_stageEnded) return;
  // Other scenes leave the flag set, so the end stays pending until one of these two arrives.
  if (scene != GAME_SCENE::RESULT && scene != GAME_SCENE::STAGE_SELECTION) return;
  // Cleared at once, so going on from the result to stage selection does not tell the same end
  // again as "left".
  _stageEnded = false;
  const StageManager* stage = StageManager::Instance;
  if (stage == nullptr) return;
  const bool result = scene == GAME_SCENE::RESULT;
  const float point = stage->GetCurPointValue();
  const float goal = stage->GetGoalValue();
  // Reaching the goal exactly wins: 250 of 250 is a win. A stage that was left is no win, whatever
  // its points.
  const bool win = result && point >= goal;
  const char* outcome = !result ? "left" : (win ? "win" : "lose");
  // Why a lost stage ended: the clock, or else the stage's penalty rule.
  const char* cause = "";
  if (result && !win) {
    // The clock is tested first: a stage with the ANGRY_CUSTOMER penalty that runs out of time is
    // told as TIMES_UP.
    cause = stage->_isTimesUp                                             ? "TIMES_UP"
            : stage->CurRandomGamePenalty == GAME_PENALTY::RECYCLE_BIN    ? "RECYCLE_BIN"
            : stage->CurRandomGamePenalty == GAME_PENALTY::ANGRY_CUSTOMER ? "ANGRY_CUSTOMER"
                                                                          : "GOAL_NOT_MET";
  }
  Begin("stage_end");
  Append(",\"stage\":%d,\"outcome\":\"%s\"", stage->_curStage, outcome);
  AppendEpisode();
  if (cause[0] != '\0') Append(",\"cause\":\"%s\"", cause);
  AppendNumber("point", point, 2);
  AppendNumber("goal", goal, 0);
  AppendNumber("coins", stage->_coinCollected, 2);
  Append(",\"served\":%d", stage->_customerServed);
  AppendNumber("banked", stage->_coinCollected, 2);
  AppendNumber("wallet", GameDataManager::GetTotalGoldCollected(), 2);
  Finish();

  Report::Count(win ? "stages won" : (result ? "stages lost" : "stages left"));
  // The counter takes whole numbers, so 12.6 coins count as 13; the line above keeps two decimals.
  Report::Count("coins banked", std::llround(stage->_coinCollected));
  char text[160];
  std::snprintf(text, sizeof text, "stage %d ends: %s%s%s, %.0f of %.0f, %.0f coins banked",
                stage->_curStage, outcome, cause[0] != '\0' ? " " : "", cause,
                static_cast<double>(point), static_cast<double>(goal),
                static_cast<double>(stage->_coinCollected));
  Report::Line(text);
}

void EventPrinter::OnCustomerRequest(int id) {
  Begin("customer_arrive");
  Append(",\"slot\":%d", id);
  // Without a customer at the counter the line still prints, with the slot alone.
  if (const CustomerClass* customer = CustomerAt(id)) {
    const std::string_view look = CustomerTypeName(static_cast<int>(customer->_customerType));
    // The customer's mood as its animator shows it: 1 patient, 2 about to leave.
    const char* mood = customer->_moodIdleState == 1   ? "patient"
                       : customer->_moodIdleState == 2 ? "impatient"
                                                       : "waiting";
    Append(",\"look\":\"%.*s\",\"mood\":\"%s\"", static_cast<int>(look.size()), look.data(), mood);
    AppendNumber("patience", customer->_cooldown, 1);
  }
  Finish();
  Report::Count("customers arrived");
}

void EventPrinter::OnCustomerEndRequest(int id, CUSTOMER_STATE state) {
  Begin("customer_leave");
  Append(",\"slot\":%d,\"mood\":\"%s\"", id, MoodName(state));
  Finish();
  Report::Count(state == CUSTOMER_STATE::HAPPY ? "customers served" : "customers angry");
}

void EventPrinter::OnPlayCustomerAnimation(int id, CUSTOMER_ANIMATION anim) {
  if (anim == CUSTOMER_ANIMATION::HAPPY) {
    Begin("serve");
  } else if (anim == CUSTOMER_ANIMATION::ANGRY_ONCE) {
    Begin("wrong_item");
  } else {
    // Must return before Append and Finish, since no line was begun for other animations.
    return;
  }
  Append(",\"slot\":%d", id);
  Finish();
}

void EventPrinter::OnCustomerPay(int id) {
  Begin("order_complete");
  Append(",\"slot\":%d", id);
  Finish();
}

void EventPrinter::OnCustomerCoinCollect(int id) {
  Begin("coin_tap");
  Append(",\"slot\":%d", id);
  Finish();
}

void EventPrinter::OnAddCoin(float value) {
  Begin("coin");
  AppendNumber("value", value, 2);
  Finish();
}

void EventPrinter::OnDiamonds() {
  const float total = GameDataManager::GetTotalDiamondCollected();
  Begin("diamonds");
  // Signed: going from 8 to 5 prints -3.
  AppendNumber("change", static_cast<double>(total) - static_cast<double>(_diamondsSeen), 0);
  AppendNumber("total", total, 0);
  Finish();
  // Moved on only after the change was printed, ready for the next event.
  _diamondsSeen = total;
}

// A desk's dish leaves it by a serve or by the bin: the bin's when the pointer lets go over
// the bin.
void EventPrinter::OnServeItemDesk(int desk) {
  const engine::GameObject* bin = _bin.Get();
  if (bin == nullptr || !bin->hasRect()) return;
  // The event gives only the desk number, so the drop point is taken from the pointer, converted
  // to world units to match the bin's rectangle.
  const engine::Vector2 at = engine::Camera::main().ScreenToWorld(engine::Input::pointerPosition());
  const engine::Vector2 centre = bin->transform().position().xy();
  const engine::Vector2 half = bin->worldRectSize() * 0.5f;
  // A drop on the edge counts: a bin 2 wide centred at x = 3 takes x from 2 to 4.
  if (std::fabs(at.x - centre.x) > half.x || std::fabs(at.y - centre.y) > half.y) return;
  const StageManager* stage = StageManager::Instance;
  const bool penalty = stage != nullptr && stage->CurRandomGamePenalty == GAME_PENALTY::RECYCLE_BIN;
  Begin("bin");
  Append(",\"desk\":%d,\"penalty\":%s", desk, penalty ? "true" : "false");
  Finish();
  Report::Count("dishes binned");
}

void EventPrinter::OnAdEvent(platform::AdsEventKind kind, platform::AdFormat format) {
  const char* what = AdStepName(kind);
  if (what == nullptr) return;
  Begin("ad");
  Append(",\"what\":\"%s\",\"format\":\"%s\"", what, platform::AdsSdk::FormatName(format));
  Finish();
  // Only rewards reach the report's counters; the other steps appear just as lines.
  if (kind == platform::AdsEventKind::RewardEarned) Report::Count("ad rewards");
}

void EventPrinter::HouseAdLine(const char* what) {
  Begin("house_ad");
  Append(",\"what\":\"%s\"", what);
  Finish();
}

void EventPrinter::OnHouseAdLink() { HouseAdLine("link"); }

// The lines components go on the printer's own object because they find it with GetComponent.
// Dialog and tutorial lines have separate adders, which also need the dialog manager or the
// tutorial.
void BuildEventPrinter(engine::Engine& engine, StallScene& scene) {
  engine::GameObject* go = engine.scene().CreateObject("EventPrinter");
  auto* printer = go->AddComponent<EventPrinter>();
  AddScreenEventLines(*go);
  AddServiceEventLines(*go);
  AddSavingsEventLines(*go);
  AddEpisodeEventLines(*go);
  AddMonthlyEventLines(*go);
  printer->_houseAdPanel = scene.houseAdPanel;
  // Without a bin the handle stays empty and OnServeItemDesk prints nothing.
  if (RecycleBinSlot* bin = scene.recycleBin) printer->_bin = &bin->gameObject();
  if (engine::Button* link = scene.houseAdLinkButton) {
    // The button keeps a weak handle, so a press after the printer is gone does nothing.
    const engine::Ref<EventPrinter> ref(printer);
    link->onClick.AddListener([ref] {
      if (EventPrinter* p = ref.Get()) p->OnHouseAdLink();
    });
  }
  scene.eventPrinter = printer;
}

}  // namespace app
