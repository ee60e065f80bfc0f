#include "stage/customer_manager.h"

// First landing: the shape other parts compile against; the behaviour follows.
CustomerManager* CustomerManager::Instance = nullptr;
int CustomerManager::_customerId = 0;

void CustomerManager::Awake() { Instance = this; }
void CustomerManager::OnEnable() {}
void CustomerManager::OnDisable() {}
void CustomerManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}
void CustomerManager::Update() {}
void CustomerManager::StartStage() {}
void CustomerManager::SpawnCustomer() {}
void CustomerManager::SpawnCustomerTutorial() {}
int CustomerManager::CheckSlot() { return kNoFreeSlot; }
void CustomerManager::RegisterSlot(int slotId, int value) {
  if (slotId >= 0 && slotId < kSlotCount) _customerSlots[static_cast<std::size_t>(slotId)] = value;
}
void CustomerManager::UnregisterSlot(int slotId, int value) {
  if (slotId >= 0 && slotId < kSlotCount) _customerSlots[static_cast<std::size_t>(slotId)] = value;
}
int CustomerManager::SetCustomerSkins() { return 0; }
bool CustomerManager::CheckUniqueSkin(int) const { return true; }
bool CustomerManager::IsAttendedSlotWithUniqueIdExist(std::string_view) const { return false; }
int CustomerManager::GetAttendedSlotWithUniqueId(std::string_view) const { return -1; }
int CustomerManager::GetAttendedSlot() const { return -1; }
void CustomerManager::SpawnCoinText(engine::Transform*, float, bool) {}
void CustomerManager::SpawnCoinSatter(engine::Transform*, float) {}
void CustomerManager::SpawnCustomerEmoticonSatter(engine::Transform*, float) {}
void CustomerManager::SplitCoinValue(float, int, float*) {}
void CustomerManager::SpawnPedestrian() {}
bool CustomerManager::GoalReached() const { return false; }
