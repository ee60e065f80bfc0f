/*
 * Builds a small stage read-out and keeps it current from EventManager events. BuildStageCycleHud
 * creates the panels, labels and extra-time button, then gives the component references to them
 * and to the scene's stations. While enabled, the component writes the rules line and switches
 * stations and button at each game start, and formats time, goal and coin values as they arrive.
 * The last values shown are kept in the component; an equal value is dropped before any
 * formatting, and a game start resets them so the next events are written.
 */
#include "app/stage_cycle_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/scene_assembly.h"
#include "app/scene_parts.h"
#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/number_format.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "stage/drink_slot.h"
#include "stage/stage_manager.h"
#include "stage/stage_rules.h"
#include "stage/topping_slot.h"

namespace app {

namespace {

// Writes text into a label without reaching the heap once the label has room for it.
// Not inlined: g++ 12 at -O3 misreads the inlined assign of a literal as an overlapping copy.
[[gnu::noinline]] void Show(engine::Text* label, const char* text, std::size_t length) {
  // The length excludes the terminator. A reference that holds no label is skipped, so handlers
  // can call this without checking.
  if (label != nullptr) label->text.assign(text, length);
}

engine::Text* Label(engine::Scene& scene, const char* name, engine::GameObject* parent,
                    engine::Vector3 at, engine::Vector2 size, float fontSize,
                    engine::TextAlignment alignment) {
  engine::GameObject* go = scene.CreateObject(name, parent);
  go->transform().SetLocalPosition(at);
  go->SetRectSize(size);
  auto* text = go->AddComponent<engine::Text>();
  text->fontSize = fontSize;
  text->alignment = alignment;
  text->color = engine::Color{1.0f, 0.97f, 0.88f, 1.0f};
  // Room for the short texts. A rules line beyond 40 bytes grows the string, and the larger
  // capacity then serves later writes.
  text->text.reserve(40);
  return text;
}

}  // namespace

// Returns the characters written without the terminator, ready to pass to Show. For 150.2 seconds,
// ceil gives 151, then 151 / 60 = 2 and 151 % 60 = 31, so the text is "02:31". Infinity and NaN
// both take the no-limit form.
std::size_t StageCycleHud::FormatTime(float seconds, char* out, std::size_t size) {
  if (size == 0) return 0;
  int written = 0;
  if (!std::isfinite(seconds)) {
    written = std::snprintf(out, size, "--:--");
  } else {
    // The clamp comes before the integer cast because casting a double outside the range of long
    // long is undefined. Negative time becomes 00:00, and anything above 100000 seconds stops at
    // 1666:40.
    const double clamped = std::fmin(std::fmax(static_cast<double>(seconds), 0.0), 100000.0);
    const auto whole = static_cast<long long>(std::ceil(clamped));
    written = std::snprintf(out, size, "%02lld:%02lld", whole / 60, whole % 60);
  }
  if (written < 0) return 0;
  // snprintf returns the length it wanted, not the length it stored. When the buffer was too
  // small, only size - 1 characters are there to be read.
  return static_cast<std::size_t>(written) < size ? static_cast<std::size_t>(written) : size - 1;
}

void StageCycleHud::Awake() {
  Show(_timeText, "--:--", 5);
  Show(_goalText, "", 0);
  Show(_coinText, "0", 1);
  Show(_rulesText, "", 0);
}

// These four handlers are bound to this object, so OnDisable must remove the same four. A handler
// added here needs its matching Remove there.
void StageCycleHud::OnEnable() {
  EventManager::onGameStartEvent.Add<&StageCycleHud::OnGameStart>(this);
  EventManager::onUpdateUITimeEvent.Add<&StageCycleHud::OnUpdateUITime>(this);
  EventManager::onUpdateUIGoalEvent.Add<&StageCycleHud::OnUpdateUIGoal>(this);
  EventManager::onUpdateUICoinEvent.Add<&StageCycleHud::OnUpdateUICoin>(this);
}

void StageCycleHud::OnDisable() {
  EventManager::onGameStartEvent.Remove<&StageCycleHud::OnGameStart>(this);
  EventManager::onUpdateUITimeEvent.Remove<&StageCycleHud::OnUpdateUITime>(this);
  EventManager::onUpdateUIGoalEvent.Remove<&StageCycleHud::OnUpdateUIGoal>(this);
  EventManager::onUpdateUICoinEvent.Remove<&StageCycleHud::OnUpdateUICoin>(this);
}

// Applies the running stage's choices to the scene. Without a StageManager it leaves everything as
// it was, including the remembered values.
void StageCycleHud::OnGameStart() {
  const StageManager* stage = StageManager::Instance;
  if (stage == nullptr) return;
  // A station is on only when its index lies inside the stage's unlock list and the entry there is
  // above 0. A list shorter than the station array therefore turns the remaining stations off.
  for (std::size_t i = 0; i < _toppingObjects.size(); ++i) {
    engine::GameObject* topping = _toppingObjects[i].Get();
    if (topping != nullptr)
      topping->SetActive(i < stage->_toppingUnlock.size() && stage->_toppingUnlock[i] > 0);
    engine::GameObject* drink = _drinkObjects[i].Get();
    if (drink != nullptr)
      drink->SetActive(i < stage->_drinkUnlock.size() && stage->_drinkUnlock[i] > 0);
  }
  if (engine::GameObject* addTime = _addTimeButton.Get()) {
    addTime->SetActive(StageRules::IsTimed(stage->CurRandomGameModeVariety));
  }
  const char* goal =
      StageRules::IsCoinGoal(stage->CurRandomGameModeVariety) ? "coins" : "customers";
  const char* limit = StageRules::IsTimed(stage->CurRandomGameModeVariety) ? "timed" : "untimed";
  const char* penalty = "";
  switch (stage->CurRandomGamePenalty) {
    case GAME_PENALTY::RECYCLE_BIN:
      penalty = " \xC2\xB7 no binning";
      break;
    case GAME_PENALTY::ANGRY_CUSTOMER:
      penalty = " \xC2\xB7 no angry";
      break;
    default:
      break;
  }
  // A string_view need not end in a terminator, so the name is printed with an explicit length
  // through %.*s.
  const std::string_view difficulty = StageRules::DisplayName(stage->CurRandomVariety);
  char line[128];
  const int n = std::snprintf(line, sizeof line, "Stage %d \xC2\xB7 %.*s \xC2\xB7 %s \xC2\xB7 %s%s",
                              stage->_curStage, static_cast<int>(difficulty.size()),
                              difficulty.data(), goal, limit, penalty);
  if (n > 0) {
    // A line longer than the buffer is cut to the 127 characters that fit beside the terminator. A
    // negative n means formatting failed, and the old line stays.
    Show(_rulesText, line, std::min(static_cast<std::size_t>(n), sizeof line - 1));
  }
  // -2 is neither a second count, which starts at 0, nor the -1 of an untimed stage, so the next
  // time event counts as a change. The -1.0 values likewise let a first goal or coin value of 0 be
  // written.
  _shownSeconds = -2;
  _shownGoal = _shownGoalMax = _shownCoins = -1.0;
}

void StageCycleHud::OnUpdateUITime(float value) {
  // Events may carry fractions, but the label changes once a second: 59.4 and 59.1 both round up
  // to 60, so the second one is dropped. This rounding must stay the same as in FormatTime, or the
  // label could miss a change.
  const long long seconds =
      std::isfinite(value) ? static_cast<long long>(std::ceil(std::fmax(value, 0.0f))) : -1;
  if (seconds == _shownSeconds) return;
  _shownSeconds = seconds;
  char text[24];
  Show(_timeText, text, FormatTime(value, text, sizeof text));
}

void StageCycleHud::OnUpdateUIGoal(double value, double maxValue) {
  // Both numbers are on the label, so a new maximum alone is enough to rewrite it.
  if (value == _shownGoal && maxValue == _shownGoalMax) return;
  _shownGoal = value;
  _shownGoalMax = maxValue;
  // Holds two numbers, the three characters of " / " and a terminator.
  char text[2 * NumberFormat::kMaxN0Length + 4];
  std::size_t n = NumberFormat::N0(value, text, sizeof text);
  if (n + 3 < sizeof text) {
    text[n++] = ' ';
    text[n++] = '/';
    text[n++] = ' ';
    n += NumberFormat::N0(maxValue, text + n, sizeof text - n);
  }
  Show(_goalText, text, n);
}

void StageCycleHud::OnUpdateUICoin(double value) {
  if (value == _shownCoins) return;
  _shownCoins = value;
  char text[NumberFormat::kMaxN0Length + 1];
  Show(_coinText, text, NumberFormat::N0(value, text, sizeof text));
}

engine::Ref<StageCycleHud> BuildStageCycleHud(engine::Engine& engine, StallScene& scene) {
  engine::Scene& s = engine.scene();
  using engine::TextAlignment;
  using engine::Vector2;
  using engine::Vector3;
  // Two small panels on the awning, either side of the stall's sign: the goal and the
  // stage's rules on the left, time and coins on the right.
  engine::GameObject* root = s.CreateObject("StageReadout", scene.hudReadout.Get());
  // The component exists before its parts do; its references are filled in below as each object is
  // created.
  auto* hud = root->AddComponent<StageCycleHud>();
  auto panel = [&](const char* name, Vector3 at, Vector2 size) {
    engine::GameObject* go = s.CreateObject(name, root);
    go->transform().SetLocalPosition(at);
    go->SetRectSize(size);
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = "stagecycle/panel";
    // The picture is decoration and must not take taps meant for what lies behind it.
    image->raycastTarget = false;
    return go;
  };
  auto icon = [&](engine::GameObject* parent, const char* name, const char* sprite, Vector3 at,
                  float size) {
    engine::GameObject* go = s.CreateObject(name, parent);
    go->transform().SetLocalPosition(at);
    go->SetRectSize(Vector2{size, size});
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->raycastTarget = false;
  };
  // The stage's own goal icon stands just left of the goal panel.
  engine::GameObject* left = panel("GoalPanel", Vector3{-2.5f, 3.27f, 0.0f}, Vector2{2.2f, 0.62f});
  hud->_goalText = Label(s, "Goal", left, Vector3{0.0f, 0.1f, 0.0f}, Vector2{2.1f, 0.36f}, 24.0f,
                         TextAlignment::Center);
  hud->_rulesText = Label(s, "Rules", left, Vector3{0.0f, -0.19f, 0.0f}, Vector2{2.15f, 0.2f},
                          12.0f, TextAlignment::Center);
  engine::GameObject* right = panel("ClockPanel", Vector3{2.3f, 3.27f, 0.0f}, Vector2{1.7f, 0.62f});
  icon(right, "TimeIcon", "stagecycle/time", Vector3{-0.55f, 0.14f, 0.0f}, 0.28f);
  hud->_timeText = Label(s, "Time", right, Vector3{0.2f, 0.14f, 0.0f}, Vector2{1.2f, 0.3f}, 22.0f,
                         TextAlignment::Center);
  icon(right, "CoinIcon", "stagecycle/coins", Vector3{-0.55f, -0.14f, 0.0f}, 0.28f);
  hud->_coinText = Label(s, "Coins", right, Vector3{0.2f, -0.14f, 0.0f}, Vector2{1.2f, 0.3f}, 22.0f,
                         TextAlignment::Center);
  // Extra time, right of the clock: the popup shows its price and the diamond counter.
  engine::GameObject* addTime = Tappable(s, "AddTimeButton", root, "menu/readout_button",
                                         Vector3{3.55f, 3.27f, 0.0f}, Vector2{0.9f, 0.5f}, [] {
                                           // The controller is looked up at each press, so no
                                           // pointer from build time is kept. Without one, the
                                           // press only plays its sound.
                                           AudioManager::Play("sfxButtonOK");
                                           if (GameController* c = GameController::Instance) {
                                             c->ChangePopUpDialog(POPUP_DIALOG::ADDTIME);
                                           }
                                         });
  Label(s, "Label", addTime, Vector3{}, Vector2{0.85f, 0.4f}, 18.0f, TextAlignment::Center)->text =
      "+30 s";
  // Hidden until OnGameStart finds a timed stage.
  addTime->SetActive(false);
  hud->_addTimeButton = addTime;
  // The same index names a station here and an entry in the stage's unlock lists, so the order
  // must be kept. A missing station leaves its reference empty, which OnGameStart skips.
  for (std::size_t i = 0; i < hud->_toppingObjects.size(); ++i) {
    if (ToppingSlot* topping = scene.toppingStations[i].Get()) {
      hud->_toppingObjects[i] = &topping->gameObject();
    }
    if (DrinkSlot* drink = scene.drinkStations[i].Get())
      hud->_drinkObjects[i] = &drink->gameObject();
  }
  return hud;
}

}  // namespace app
