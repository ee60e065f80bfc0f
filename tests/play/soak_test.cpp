// Many stages played through the screens by the autoplay player with wrong moves mixed in,
// checking after every frame what must always hold in play, after every result what it
// recorded, and after every screen change that only that screen's panels show.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay_player.h"
#include "app/build_customers.h"
#include "app/build_kitchen.h"
#include "app/report.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/object_pool.h"
#include "core/stage_save_data.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "platform/preference_store.h"
#include "screens/ui_game_result.h"
#include "screens/ui_menu.h"
#include "stage/customer_class.h"
#include "stage/customer_manager.h"
#include "stage/customer_slot.h"
#include "stage/stage_manager.h"
#include "tests/play/stall_world.h"

namespace {

// Watches the running game; every broken rule becomes a message (the first few are kept).
class SoakChecker : public engine::Component {
 public:
  app::StallScene* scene = nullptr;

  int stagesStarted = 0;
  int stagesEnded = 0;
  int results = 0;
  std::size_t maxObjects = 0;
  std::size_t objectsAtSecondStage = 0;
  long long problems = 0;
  std::string firstProblems;

  void Problem(const std::string& what) {
    if (++problems <= 10) firstProblems += what + "\n";
  }

 protected:
  void OnEnable() override {
    EventManager::onGameStartEvent.Add<&SoakChecker::OnGameStart>(this);
    EventManager::onGameEndEvent.Add<&SoakChecker::OnGameEnd>(this);
    EventManager::onCustomerEndRequestEvent.Add<&SoakChecker::OnEndRequest>(this);
    EventManager::onUpdateTotalUICoinEvent.Add<&SoakChecker::OnWallet>(this);
    EventManager::onChangeGameSceneEvent.Add<&SoakChecker::OnChangeGameScene>(this);
  }
  void OnDisable() override {
    EventManager::onGameStartEvent.Remove<&SoakChecker::OnGameStart>(this);
    EventManager::onGameEndEvent.Remove<&SoakChecker::OnGameEnd>(this);
    EventManager::onCustomerEndRequestEvent.Remove<&SoakChecker::OnEndRequest>(this);
    EventManager::onUpdateTotalUICoinEvent.Remove<&SoakChecker::OnWallet>(this);
    EventManager::onChangeGameSceneEvent.Remove<&SoakChecker::OnChangeGameScene>(this);
  }

  void LateUpdate() override {
    CheckVisits();
    // Customers are seen only while the stage view shows (between stages it is hidden).
    if (scene->inGame->activeInHierarchy()) CheckRegistry();
    CheckPools();
    CheckResult();
    if (_screenChanged) CheckPanels();
    maxObjects = std::max(maxObjects, gameObject().scene().objectCount());
    _stageStartedThisFrame = false;
  }

 private:
  void OnGameStart() {
    if (stagesStarted > 0 && _banksThisStage != 1 && _stageEnded) {
      Problem("stage " + std::to_string(stagesStarted) + " banked " +
              std::to_string(_banksThisStage) + " times");
    }
    if (stagesStarted == 1) objectsAtSecondStage = gameObject().scene().objectCount();
    ++stagesStarted;
    _banksThisStage = 0;
    _stageEnded = false;
    _stageStartedThisFrame = true;
  }

  void OnGameEnd() {
    _stageEnded = true;
    _stageEnding = true;
    ++stagesEnded;
  }

  // The stage's coins are banked as it ends; other changes (the result's reward, the
  // shop) come at other times and are checked there.
  void OnWallet() {
    const float wallet = GameDataManager::GetTotalGoldCollected();
    if (_stageEnding) {
      ++_banksThisStage;
      const float banked = StageManager::Instance->_coinCollected;
      if (std::fabs(wallet - _wallet - banked) > 0.01f * std::max(1.0f, banked)) {
        Problem("the wallet grew by " + std::to_string(wallet - _wallet) + " for a stage of " +
                std::to_string(banked) + " coins");
      }
    }
    _wallet = wallet;
  }

  void OnChangeGameScene(GAME_SCENE scene) {
    _stageEnding = false;
    _screenChanged = true;
    if (scene != GAME_SCENE::RESULT) return;
    // What the result is to change, as it opens.
    const StageManager& stage = *StageManager::Instance;
    _result = Before{};
    _result.pending = true;
    _result.stage = stage._curStage;
    _result.win = stage.GetCurPointValue() >= stage.GetGoalValue();
    _result.wins = GameDataManager::TotalWins;
    _result.wallet = GameDataManager::GetTotalGoldCollected();
    _result.stars = Record(_result.stage - 1) ? Record(_result.stage - 1)->_starCount : 0;
  }

  static StageSaveData* Record(int index) {
    std::vector<StageSaveData>& list = GameDataManager::Instance->_stageSaveDataList;
    return index >= 0 && static_cast<std::size_t>(index) < list.size()
               ? &list[static_cast<std::size_t>(index)]
               : nullptr;
  }

  // Once the result has recorded its outcome: a win stored the stage's record and opened
  // the next, stepped and stored the stage number, counted one win and paid the reward; a
  // loss changed none of them.
  void CheckResult() {
    const UIGameResult* result = scene->gameResult.Get();
    if (!_result.pending || result == nullptr || !result->outcomeRecorded()) return;
    _result.pending = false;
    ++results;
    const int s = _result.stage;
    const std::string at = "the result of stage " + std::to_string(s);
    const StageManager& stage = *StageManager::Instance;
    const int stored = platform::PreferenceStore::Instance().GetInt("StageProgress", 1);
    const float wallet = GameDataManager::GetTotalGoldCollected();
    if (!_result.win) {
      if (GameDataManager::TotalWins != _result.wins) Problem(at + ": a loss counted a win");
      if (stage._curStage != s) Problem(at + ": a loss moved the stage number");
      if (wallet != _result.wallet) Problem(at + ": a loss paid coins");
      return;
    }
    if (GameDataManager::TotalWins != _result.wins + 1) Problem(at + ": the win not counted once");
    if (stage._curStage != s + 1 || stored != s + 1) {
      Problem(at + ": stage number " + std::to_string(stage._curStage) + ", stored " +
              std::to_string(stored));
    }
    const StageSaveData* record = Record(s - 1);
    const StageSaveData* next = Record(s);
    if (record == nullptr || !record->_isUnlocked || record->_starCount < 1 ||
        record->_starCount > 3 || record->_starCount < _result.stars) {
      Problem(at + ": its record holds " + std::to_string(record ? record->_starCount : -1) +
              " stars");
    }
    if (next == nullptr || !next->_isUnlocked) Problem(at + ": the next stage is not open");
    const float reward = static_cast<float>(result->_goldReward);
    if (reward <= 0.0f || std::fabs(wallet - _result.wallet - reward) > 0.5f) {
      Problem(at + ": the wallet grew by " + std::to_string(wallet - _result.wallet) +
              " for a reward of " + std::to_string(reward));
    }
  }

  // The router's panels for the screen now shown (the coin bar and the diamond counter
  // follow the popups as well, so they are left out).
  void CheckPanels() {
    _screenChanged = false;
    using P = UIMenu::Panel;
    static const std::map<GAME_SCENE, std::vector<P>> kShown = {
        {GAME_SCENE::TITLE_SCREEN, {&UIMenu::_titleScreen}},
        {GAME_SCENE::SHOP, {&UIMenu::_stageSelect, &UIMenu::_shop}},
        {GAME_SCENE::INGAME, {&UIMenu::_inGame, &UIMenu::_inGameUI}},
        {GAME_SCENE::STAGE_SELECTION, {&UIMenu::_stageSelect}},
        {GAME_SCENE::RESULT, {&UIMenu::_inGame, &UIMenu::_inGameUI, &UIMenu::_gameResult}},
        {GAME_SCENE::STAGE_CONFIRM, {&UIMenu::_stageSelect, &UIMenu::_stageConfirm}},
        {GAME_SCENE::REVIEW, {&UIMenu::_stageSelect, &UIMenu::_stageConfirm, &UIMenu::_review}},
        {GAME_SCENE::PAUSE, {&UIMenu::_inGame, &UIMenu::_inGameUI, &UIMenu::_gamePause}},
    };
    const auto row = kShown.find(GameController::CurScene);
    if (row == kShown.end()) return;
    const UIMenu& menu = *scene->menu;
    for (P panel : UIMenu::kScreenPanels) {
      if (panel == &UIMenu::_UIGold || panel == &UIMenu::_UIDiamond) continue;
      if (std::find(UIMenu::kPopupPanels.begin(), UIMenu::kPopupPanels.end(), panel) !=
          UIMenu::kPopupPanels.end()) {
        continue;
      }
      const engine::GameObject* go = (menu.*panel).Get();
      const bool shown = go != nullptr && go->activeSelf();
      const bool wanted =
          std::find(row->second.begin(), row->second.end(), panel) != row->second.end();
      if (shown != wanted) {
        Problem(std::string(UIMenu::PanelName(panel)) + (shown ? " shows" : " is hidden") +
                " on screen " + std::to_string(static_cast<int>(GameController::CurScene)));
      }
    }
  }

  void OnEndRequest(int slot, CUSTOMER_STATE) {
    const std::string& id =
        CustomerManager::Instance->_customerSlotsUniqueId[static_cast<std::size_t>(slot)];
    if (id.empty()) {
      Problem("a customer of free slot " + std::to_string(slot) + " ended its request");
      return;
    }
    if (++_ends[id] > 1) Problem("customer " + id + " ended its request twice");
  }

  // A visit ends when its slot is freed: then its customer must have ended its request
  // once; a stage start may also clear visits of customers still waiting.
  void CheckVisits() {
    const CustomerManager* manager = CustomerManager::Instance;
    for (std::size_t s = 0; s < 3; ++s) {
      const std::string& now = manager->_customerSlotsUniqueId[s];
      std::string& before = _visit[s];
      if (now == before) continue;
      if (!before.empty() && !_stageStartedThisFrame && _ends[before] != 1) {
        Problem("slot " + std::to_string(s) + " was freed after " + std::to_string(_ends[before]) +
                " ends of its customer's request");
      }
      _ends.erase(before);
      before = now;
    }
  }

  // The registry says exactly which slots have a customer at the counter.
  void CheckRegistry() {
    const CustomerManager* manager = CustomerManager::Instance;
    int taken = 0;
    std::array<int, 3> present{};
    for (std::size_t s = 0; s < 3; ++s) {
      const bool registered = manager->_customerSlots[s] == 1;
      taken += registered;
      if (registered == manager->_customerSlotsUniqueId[s].empty()) {
        Problem("slot " + std::to_string(s) + " registry and its id disagree");
      }
      const CustomerSlot* counter = manager->_customerSlotList[s].Get();
      if (registered && (counter == nullptr || counter->CurrentCustomer() == nullptr)) {
        Problem("slot " + std::to_string(s) + " is taken but has no customer");
      }
    }
    if (taken != manager->_customerSpawn) {
      Problem("customers counted " + std::to_string(manager->_customerSpawn) + ", slots taken " +
              std::to_string(taken));
    }
    _customers.clear();
    manager->_customerContainer->GetComponentsInChildren<CustomerClass>(_customers);
    for (const CustomerClass* c : _customers) {
      if (c->_state == CUSTOMER_STATE::EXIT_POSITION) continue;  // walking off, slot may be free
      if (c->_slotId < 0 || c->_slotId > 2) {
        Problem("a customer stands at slot " + std::to_string(c->_slotId));
        continue;
      }
      const auto s = static_cast<std::size_t>(c->_slotId);
      if (++present[s] > 1) Problem("two customers at slot " + std::to_string(s));
      if (manager->_customerSlots[s] != 1) {
        Problem("a customer stands at free slot " + std::to_string(s));
      }
    }
  }

  // Free copies are inactive and stay few.
  void CheckPools() {
    ObjectPool* pool = ObjectPool::instance();
    engine::Transform& parked = pool->transform();
    for (int i = 0; i < parked.childCount(); ++i) {
      const engine::GameObject& copy = parked.GetChild(i)->gameObject();
      if (copy.activeSelf()) Problem("pooled " + copy.name() + " is active");
    }
    const app::CustomerTemplates& c = *scene->customerTemplates;
    const app::KitchenTemplates& k = *scene->kitchenTemplates;
    const int counts[] = {ObjectPool::Count(c.customer),      ObjectPool::Count(c.coin),
                          ObjectPool::Count(c.idleCoin),      ObjectPool::Count(k.baseFood),
                          ObjectPool::Count(k.topping),       ObjectPool::Count(k.drink),
                          ObjectPool::Count(c.entries[0][0]), ObjectPool::Count(c.entries[0][1]),
                          ObjectPool::Count(c.entries[0][2])};
    for (int n : counts) {
      if (n > kPoolBound) Problem("a pool holds " + std::to_string(n) + " free copies");
    }
  }

  // Three customers' payouts of nine coins each, and a few of everything else.
  static constexpr int kPoolBound = 40;

  std::array<std::string, 3> _visit;
  std::map<std::string, int> _ends;
  struct Before {
    bool pending = false;
    int stage = 0;
    bool win = false;
    int wins = 0;
    float wallet = 0.0f;
    int stars = 0;
  };

  std::vector<CustomerClass*> _customers;
  int _banksThisStage = 0;
  bool _stageEnded = false;
  bool _stageEnding = false;  // from the stage's end to the screen it leads to
  bool _screenChanged = false;
  Before _result;
  bool _stageStartedThisFrame = false;
  float _wallet = 0.0f;
};

class Soak : public ::testing::TestWithParam<int> {};

// Ten runs of twenty stages, two hundred in all, each run from a fresh save, so every run
// climbs through all the difficulties (with their timed modes and penalties) and replays
// what it loses; the player walks the screens between stages (and now and then shops).
TEST_P(Soak, TwentyStagesWithWrongMovesKeepEveryRule) {
  constexpr int kStages = 20;
  constexpr double kStageCapSeconds = 700.0;  // the longest timed stage, its intro and a result
  const std::uint64_t seed = 7919u * static_cast<std::uint64_t>(GetParam()) + 13u;
  play::StallWorld stall(seed);
  auto* checker = stall.world().Create("SoakChecker")->AddComponent<SoakChecker>();
  checker->scene = &stall.scene();
  app::AutoplayPlayer* player =
      app::BuildAutoplayPlayer(stall.world().engine(), stall.scene(), seed ^ 0x5eedu).Get();
  // From an occasional slip to a clumsy player who loses stages and replays them.
  player->_wrongMoveChance = 0.04f * static_cast<float>(1 + GetParam() % 4);
  // The checks follow the wallet from stage to stage: no shopping in between.
  player->_shopChance = 0.0f;
  // The checks follow the story's stage numbers: no event stages in between.
  player->_eventEvery = 0;

  double played = 0.0;
  while (checker->stagesEnded < kStages && played < kStages * kStageCapSeconds &&
         checker->problems == 0) {
    stall.Step(10.0);
    played += 10.0;
  }
  EXPECT_EQ(checker->problems, 0) << "seed " << seed << ":\n" << checker->firstProblems;
  EXPECT_GE(checker->stagesEnded, kStages) << "seed " << seed << " after " << played << " s";
  EXPECT_GT(player->wrongMovesDone(), 0);
  EXPECT_GE(checker->results, kStages - 1) << "results recorded";
  // Nothing piles up from stage to stage.
  EXPECT_LT(checker->maxObjects, checker->objectsAtSecondStage + 250u) << "seed " << seed;
  RecordProperty("stages", checker->stagesEnded);
  RecordProperty("results", static_cast<int>(app::Report::Counter("results won") +
                                             app::Report::Counter("results lost")));
  RecordProperty("won", static_cast<int>(app::Report::Counter("stages won")));
  RecordProperty("lost", static_cast<int>(app::Report::Counter("stages lost")));
  RecordProperty("wrongMoves", static_cast<int>(player->wrongMovesDone()));
  RecordProperty("seconds", static_cast<int>(played));
}

INSTANTIATE_TEST_SUITE_P(Runs, Soak, ::testing::Range(0, 10));

}  // namespace
