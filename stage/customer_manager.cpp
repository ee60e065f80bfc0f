/*
 * Keeps the counter supplied with customers and decides when a stage goal is met. Update runs two
 * timers during play, one for customers and one for street walkers. SpawnCustomer picks a place
 * with CheckSlot, marks it with RegisterSlot and links the new customer to its CustomerSlot, which
 * later calls UnregisterSlot. The goal is tested in that last call, so a stage is completed from
 * here as a place is given up. The payout helpers take an anchor and an amount from CustomerSlot
 * and do not touch the slot registry.
 */
#include "stage/customer_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/game_enums.h"
#include "core/object_pool.h"
#include "core/scene_wiring.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "stage/coin_class.h"
#include "stage/coin_text_class.h"
#include "stage/customer_class.h"
#include "stage/customer_slot.h"
#include "stage/pedestrian_class.h"
#include "stage/stage_manager.h"

// Works as a flag: 0 until the opening customer of stage 1 has been sent to slot 0, then 1 until
// the next StartStage.
int CustomerManager::_customerId = 0;

namespace {
bool ValidSlot(int slotId) { return slotId >= 0 && slotId < CustomerManager::kSlotCount; }
}  // namespace

void CustomerManager::Awake() {
  Instance.Register(this);
  if (_customerPrefab) ObjectPool::CreatePool(*_customerPrefab);
  if (_coinSatterPrefab) ObjectPool::CreatePool(*_coinSatterPrefab);
  if (_coinIdlePrefab) ObjectPool::CreatePool(*_coinIdlePrefab);
  _pSpawn = static_cast<float>(engine::Random::RangeInclusive(3, 7));
  _recycleBuffer.reserve(16);
}

void CustomerManager::OnEnable() {
  EventManager::onGameStartEvent.Add<&CustomerManager::StartStage>(this);
}

void CustomerManager::OnDisable() {
  EventManager::onGameStartEvent.Remove<&CustomerManager::StartStage>(this);
}

void CustomerManager::Update() {
  // Both timers stand still outside running play and go on from where they stopped.
  if (GameController::CurScene != GAME_SCENE::INGAME || GameController::_isTutorialMode ||
      !StageManager::GamePlayStart) {
    return;
  }
  const float dt = engine::Time::deltaTime();
  if (_cd > 0.0f) {
    _cd -= dt;
    if (_cd <= 0.0f) {
      // Set again before the try and whatever its outcome, so a full counter only means another
      // try 2 s later.
      _cd = 2.0f;
      SpawnCustomer();
    }
  }
  if (_pSpawn > 0.0f) {
    _pSpawn -= dt;
    if (_pSpawn <= 0.0f) {
      SpawnPedestrian();
      _pSpawn = static_cast<float>(engine::Random::RangeInclusive(3, 7));
    }
  }
}

void CustomerManager::StartStage() {
  _cd = 1.0f;
  _customerId = 0;
  _customerServed = 0;
  _customerSpawn = 0;

  // Customers still at the counter or walking when the last stage ended.
  if (engine::GameObject* container = _customerContainer.Get()) {
    _recycleBuffer.clear();
    engine::Transform& t = container->transform();
    // The children are gathered first, because recycling may take them out of the container and
    // shift the indexes of a loop running over it directly.
    for (int i = 0; i < t.childCount(); ++i) _recycleBuffer.push_back(&t.GetChild(i)->gameObject());
    for (engine::GameObject* go : _recycleBuffer) {
      if (auto* customer = go->GetComponent<CustomerClass>()) ObjectPool::Recycle(customer);
    }
    _recycleBuffer.clear();
  }

  // Besides clearing the slot, each call tests the goal. The stage's counters and goals must
  // therefore already be those of the new stage, or a goal met last time would complete it here.
  UnregisterSlot(0, 0);
  UnregisterSlot(1, 0);
  UnregisterSlot(2, 0);
}

void CustomerManager::SpawnCustomerTutorial() { SpawnCustomer(); }

void CustomerManager::SpawnCustomer() {
  // _customerSpawn counts the places taken, so a value above 2 means that all three are in use.
  if (StageManager::_storeClose || _customerSpawn > 2) return;
  int slot = CheckSlot();
  if (slot == kNoFreeSlot) return;
  if (_wave >= _maxWave) return;
  ++_wave;

  StageManager* stage = StageManager::Instance;
  // The first customer of stage 1 always stands at slot 0 (it is free then: the
  // stage start has just emptied the counter).
  if (_customerId == 0 && stage && stage->_curStage == 1 && _customerSlots[0] == 0) {
    slot = 0;
    _customerId = 1;
  }

  if (!_customerPrefab || _customerSpawnPosition.empty()) {
    engine::Log::Error("CustomerManager: no customer template or entry point in the scene");
    return;
  }

  RegisterSlot(slot, 1);
  const int spawnPosId = engine::Random::Range(0, static_cast<int>(_customerSpawnPosition.size()));
  engine::Transform* entry = _customerSpawnPosition[static_cast<std::size_t>(spawnPosId)].Get();
  const engine::Vector3 at = entry ? entry->position() : engine::Vector3{};

  CustomerClass* customer = ObjectPool::Spawn(*_customerPrefab, at, engine::Quaternion::identity());
  if (!customer) return;
  if (CustomerSlot* counter = _customerSlotList[static_cast<std::size_t>(slot)].Get()) {
    // Linked before SetUp, which can raise the order request at once when the stand spot is
    // missing; lookups such as GetAttendedSlot reach the customer through this reference.
    counter->customer = engine::Ref<CustomerClass>(customer);
  }
  customer->SetUp(slot, spawnPosId);
  if (engine::GameObject* container = _customerContainer.Get()) {
    // StartStage finds leftover customers among this container's children, so one parented
    // elsewhere would not be recycled by it.
    customer->transform().SetParent(&container->transform(), true);
  }
}

// An empty counter gives a random place, otherwise the lowest free one is taken: {1, 0, 0} gives 1
// and {1, 1, 1} gives kNoFreeSlot.
int CustomerManager::CheckSlot() {
  int freeCount = 0;
  for (int s : _customerSlots) freeCount += (s == 0) ? 1 : 0;
  if (freeCount == kSlotCount) return engine::Random::Range(0, kSlotCount);
  for (int i = 0; i < kSlotCount; ++i) {
    if (_customerSlots[static_cast<std::size_t>(i)] == 0) return i;
  }
  return kNoFreeSlot;
}

void CustomerManager::RegisterSlot(int slotId, int value) {
  if (!ValidSlot(slotId)) {
    engine::Log::Error("CustomerManager::RegisterSlot: no slot " + std::to_string(slotId));
    return;
  }
  _customerSpawn = std::clamp(_customerSpawn + 1, 0, kSlotCount);
  _customerSlots[static_cast<std::size_t>(slotId)] = value;
  // Each placement gets a new GUID, so an id kept from an earlier customer of this slot no longer
  // finds it.
  engine::Random::WriteGuid(_customerSlotsUniqueId[static_cast<std::size_t>(slotId)]);
}

void CustomerManager::UnregisterSlot(int slotId, int value) {
  if (!ValidSlot(slotId)) {
    engine::Log::Error("CustomerManager::UnregisterSlot: no slot " + std::to_string(slotId));
    return;
  }
  // The clamp matters when a slot that is already free is freed again, as StartStage does: the
  // count stays at 0 instead of going negative.
  _customerSpawn = std::clamp(_customerSpawn - 1, 0, kSlotCount);
  _customerSlots[static_cast<std::size_t>(slotId)] = value;
  _customerSlotsUniqueId[static_cast<std::size_t>(slotId)].clear();

  // GoalReached returns false without a stage manager, so Instance can be used directly inside
  // this branch.
  if (GoalReached()) {
    AudioManager::Play("sfxStageCompleteCheck");
    StageManager::Instance->GameMissionComplete();
  }
}

bool CustomerManager::GoalReached() const {
  const StageManager* stage = StageManager::Instance;
  if (!stage) return false;
  switch (stage->CurRandomGameModeVariety) {
    case GAME_MODE_VARIETY::COIN_inf_TIME:
    case GAME_MODE_VARIETY::COIN_limited_TIME:
      return stage->_coinCollected >= stage->_maxGoal;
    case GAME_MODE_VARIETY::SERVE_inf_TIME:
    case GAME_MODE_VARIETY::SERVE_limited_TIME:
      // Compares the stage manager's own count, which CustomerSlot raises when a coin is
      // collected, not the field of the same name in this class.
      return stage->_customerServed >= stage->_customerServedGoal;
  }
  return false;
}

int CustomerManager::SetCustomerSkins() {
  const StageManager* stage = StageManager::Instance;
  const int curStage = stage ? stage->_curStage : 1;
  const bool eventStage =
      GameController::Instance && GameController::Instance->_isEventStageSelected;
  // The number of looks to draw from grows with the stage: 0 to 8 up to stage 20, 0 to 16 up to
  // stage 100, and 0 to 31 beyond that or in an event stage.
  int n = 17;
  if (eventStage || curStage > 100) {
    n = 32;
  } else if (curStage <= 20) {
    n = 9;
  }
  int t = 0;
  // Draws again until the look differs from the three recorded ones. A freed slot keeps its last
  // look on record, so that one is barred too. At least nine values can be drawn against three
  // barred, so a usable one remains.
  do {
    t = engine::Random::Range(0, n);
    if (t == static_cast<int>(CUSTOMER_TYPE::Hantu)) t = static_cast<int>(CUSTOMER_TYPE::Hijab);
  } while (!CheckUniqueSkin(t));
  return t;
}

bool CustomerManager::CheckUniqueSkin(int skinId) const {
  return std::none_of(_customerSkinsOnPlace.begin(), _customerSkinsOnPlace.end(),
                      [skinId](int s) { return s == skinId; });
}

bool CustomerManager::IsAttendedSlotWithUniqueIdExist(std::string_view CustomerUniqueId) const {
  return GetAttendedSlotWithUniqueId(CustomerUniqueId) >= 0;
}

// Pass an id taken while its slot was held: freed slots store an empty text, so an empty id would
// find the first of those.
int CustomerManager::GetAttendedSlotWithUniqueId(std::string_view CustomerUniqueId) const {
  for (int i = 0; i < kSlotCount; ++i) {
    if (_customerSlotsUniqueId[static_cast<std::size_t>(i)] == CustomerUniqueId) return i;
  }
  return -1;
}

// Returns the lowest slot whose customer can be attended to. A taken slot is passed over while its
// customer is still walking in, is angry or is leaving.
int CustomerManager::GetAttendedSlot() const {
  for (int i = 0; i < kSlotCount; ++i) {
    if (_customerSlots[static_cast<std::size_t>(i)] == 0) continue;
    const CustomerSlot* counter = _customerSlotList[static_cast<std::size_t>(i)].Get();
    const CustomerClass* customer = counter ? counter->customer.Get() : nullptr;
    if (customer && (customer->_state == CUSTOMER_STATE::WAITING_ORDER ||
                     customer->_state == CUSTOMER_STATE::HAPPY)) {
      return i;
    }
  }
  return -1;
}

void CustomerManager::SpawnCoinText(engine::Transform* pos, float value, bool isTips) {
  if (!SceneWiring::Wired(_coinSpawn, "CustomerManager", "_coinSpawn") || !pos) return;
  const engine::Vector3 at = pos->position() + engine::Vector3{0.0f, 0.5f, 0.0f};
  ObjectPool::CreatePool(*_coinSpawn);
  CoinTextClass* text = ObjectPool::Spawn(*_coinSpawn, at, engine::Quaternion::identity());
  if (!text) return;
  text->transform().SetParent(pos, true);
  // Set after parenting, so the label ends at scale one under its anchor whatever its last use or
  // the change of parent left.
  text->transform().SetLocalScale(engine::Vector3::one());
  text->SetUp(value, isTips);
}

void CustomerManager::SplitCoinValue(float coinValue, int count, float* out) {
  if (count <= 0) return;
  // 1000 over 7 coins gives 143 per coin: six coins of 143 and a last one of 142. 3 over 5 coins
  // gives 1, 1, 1, 0, 0. Rounding up front-loads the shares, and the last coin takes what is left,
  // so the sum is kept.
  const float per = std::ceil(coinValue / static_cast<float>(count));
  float left = coinValue;
  for (int i = 0; i < count; ++i) {
    const bool last = i == count - 1;
    if (left > per && !last) {
      out[i] = per;
      left -= per;
    } else {
      out[i] = std::max(left, 0.0f);
      left = 0.0f;
    }
  }
}

void CustomerManager::SpawnCoinSatter(engine::Transform* parent, float coinValue) {
  if (!SceneWiring::Wired(_coinSatterPrefab, "CustomerManager", "_coinSatterPrefab") || !parent) {
    return;
  }
  constexpr int kMaxCoins = 9;
  const int n = engine::Random::RangeInclusive(5, kMaxCoins);
  // Sized for the largest draw, since SplitCoinValue writes n entries without knowing the size of
  // the array.
  float values[kMaxCoins] = {};
  SplitCoinValue(coinValue, n, values);
  for (int i = 0; i < n; ++i) {
    CoinClass* coin =
        ObjectPool::Spawn(*_coinSatterPrefab, parent->position(), engine::Quaternion::identity());
    if (!coin) continue;
    coin->transform().SetParent(parent, true);
    coin->transform().SetLocalScale(engine::Vector3::one());
    // Set before the scatter starts, because the coin adds this value to the stage when it lands
    // and a reused coin still holds its former one.
    coin->_coinValue = values[i];
    coin->CollectCoinScatter();
  }
}

// Pays the same way as SpawnCoinSatter, but a single object carries the whole amount instead of
// five to nine coins sharing it.
void CustomerManager::SpawnCustomerEmoticonSatter(engine::Transform* parent, float coinValue) {
  if (!SceneWiring::Wired(_customerSatterPrefab, "CustomerManager", "_customerSatterPrefab") ||
      !parent) {
    return;
  }
  CoinClass* coin =
      ObjectPool::Spawn(*_customerSatterPrefab, parent->position(), engine::Quaternion::identity());
  if (!coin) return;
  coin->transform().SetParent(parent, true);
  coin->transform().SetLocalScale(engine::Vector3::one());
  coin->_coinValue = coinValue;
  coin->CollectCoinScatter();
}

void CustomerManager::SpawnPedestrian() {
  if (!SceneWiring::Wired(_PedestrianPrefab, "CustomerManager", "_PedestrianPrefab")) return;
  if (_pSpawnPos.size() < 2) {
    SceneWiring::Missing("CustomerManager", "_pSpawnPos (two street ends)");
    return;
  }
  const int pos = engine::Random::Range(0, static_cast<int>(_pSpawnPos.size()));
  engine::Transform* start = _pSpawnPos[static_cast<std::size_t>(pos)].Get();
  // Start 0 leads to point 1 and any other start leads to point 0, so walker and goal differ even
  // if more than two points are listed.
  engine::Transform* goal = _pSpawnPos[pos == 0 ? 1 : 0].Get();
  if (!start || !goal) return;

  ObjectPool::CreatePool(*_PedestrianPrefab);
  PedestrianClass* walker =
      ObjectPool::Spawn(*_PedestrianPrefab, start->position(), transform().localRotation());
  if (!walker) return;
  if (engine::GameObject* container = _pedestrianContainer.Get()) {
    walker->transform().SetParent(&container->transform(), true);
  }
  walker->transform().SetLocalScale(engine::Vector3::one());

  int s = engine::Random::RangeInclusive(0, 6);
  // Avoids the same skin twice in a row by moving to the next one: after 2, a drawn 2 becomes 3;
  // after 6, a drawn 6 becomes 7 and wraps to 0.
  if (s == _prevskin) ++s;
  if (s == 7) s = 0;
  _prevskin = s;
  walker->SetMove(pos, start->position(), goal->position(), s);
}
