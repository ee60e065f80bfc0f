#include "stage/customer_class.h"

// First landing: the shape other parts compile against; the behaviour follows.
void CustomerClass::Awake() { _mt = &transform(); }
void CustomerClass::OnEnable() {}
void CustomerClass::OnDisable() {}
void CustomerClass::Update() {}
void CustomerClass::OnAnimationEvent(std::string_view) {}
void CustomerClass::SetUp(int slot, int spawnPosId) {
  _slotId = slot;
  _spawnPos = spawnPosId;
}
void CustomerClass::SetMove() {}
void CustomerClass::SetMoveToExit() {}
void CustomerClass::OrderFood() {}
