/*
 * Prepares a pool for each order-entry template and hands out entries for the selected episode.
 */
#include "stage/customer_request_manager.h"

#include <string>

#include "core/game_controller.h"
#include "core/object_pool.h"
#include "engine/log.h"
#include "stage/item_request.h"

void CustomerRequestManager::Awake() {
  Instance.Register(this);
  for (const auto* prefab : _itemRequestPrefab) {
    if (prefab) ObjectPool::CreatePool(*prefab);
  }
}

ItemRequest* CustomerRequestManager::SpawnItemRequest(ITEM_REQUEST_TYPE request) {
  // Templates lie in blocks of five per episode: kind 2 in episode 1 is 2 + 5 x 1 = 7.
  const int index =
      static_cast<int>(request) + kTemplatesPerEpisode * GameController::EpisodeSelectId;
  // An index out of range and an empty place end the same way, so callers must expect null.
  if (index < 0 || index >= static_cast<int>(_itemRequestPrefab.size()) ||
      !_itemRequestPrefab[static_cast<std::size_t>(index)]) {
    engine::Log::Error("CustomerRequestManager: no order entry template at " +
                       std::to_string(index));
    return nullptr;
  }
  return ObjectPool::Spawn(*_itemRequestPrefab[static_cast<std::size_t>(index)], engine::Vector3{},
                           engine::Quaternion::identity());
}
