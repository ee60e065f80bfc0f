#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/single_instance.h"
#include "engine/template.h"
#include "engine/transform.h"

class CustomerClass;
class CustomerSlot;
class CoinClass;
class CoinTextClass;
class PedestrianClass;

// Fills the three counter slots: a placement try every 2 s of running play, the
// slot registry (taken/free, the customer's GUID, the last look per slot), the
// payout helpers the counter slot uses, and the street walkers behind the stall.
class CustomerManager : public engine::Component {
 public:
  static constexpr int kSlotCount = 3;
  static constexpr int kNoFreeSlot = 99;

  static inline engine::SingleInstance<CustomerManager> Instance;

  // Templates (wired by the scene assembly; identified by address).
  const engine::Template<CustomerClass>* _customerPrefab = nullptr;
  const engine::Template<CoinClass>* _coinSatterPrefab = nullptr;
  const engine::Template<CoinClass>* _customerSatterPrefab = nullptr;
  const engine::Template<CoinClass>* _coinIdlePrefab = nullptr;
  const engine::Template<CoinTextClass>* _coinSpawn = nullptr;
  const engine::Template<PedestrianClass>* _PedestrianPrefab = nullptr;

  std::array<engine::Ref<CustomerSlot>, kSlotCount> _customerSlotList;
  std::array<engine::Ref<engine::Transform>, kSlotCount> _customerSlotPosition;
  std::array<int, kSlotCount> _customerSlots{};
  std::array<std::string, kSlotCount> _customerSlotsUniqueId;
  std::array<int, kSlotCount> _customerSkinsOnPlace{};
  // Street entry and exit points; a customer entering from point 0 is drawn mirrored.
  std::vector<engine::Ref<engine::Transform>> _customerSpawnPosition;

  float _cd = 1.0f;
  int _maxWave = 10;
  int _wave = 0;
  int _customerServed = 0;
  static int _customerId;
  int _customerSpawn = 0;
  engine::Ref<engine::GameObject> _customerContainer;

  std::vector<engine::Ref<engine::Transform>> _pSpawnPos;  // the two street ends
  float _pSpawn = 10.0f;
  engine::Ref<engine::GameObject> _pedestrianContainer;
  int _prevskin = 0;

  void StartStage();
  void SpawnCustomer();
  void SpawnCustomerTutorial();
  int CheckSlot();
  void RegisterSlot(int slotId, int value);
  void UnregisterSlot(int slotId, int value);
  int SetCustomerSkins();
  bool CheckUniqueSkin(int skinId) const;
  bool IsAttendedSlotWithUniqueIdExist(std::string_view CustomerUniqueId) const;
  int GetAttendedSlotWithUniqueId(std::string_view CustomerUniqueId) const;
  int GetAttendedSlot() const;

  void SpawnCoinText(engine::Transform* pos, float value, bool isTips);
  void SpawnCoinSatter(engine::Transform* parent, float coinValue);
  void SpawnCustomerEmoticonSatter(engine::Transform* parent, float coinValue);

  // How SpawnCoinSatter shares coinValue over `count` coins: coin i gets out[i].
  // Whole coins of ceil(value / count) until the rest fits in one coin.
  static void SplitCoinValue(float coinValue, int count, float* out);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void SpawnPedestrian();
  bool GoalReached() const;

  std::vector<engine::GameObject*> _recycleBuffer;  // reused by StartStage
};
