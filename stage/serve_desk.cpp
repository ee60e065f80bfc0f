/*
 * Keeps the serving desks stocked with dishes from the object pool. Start and each game start
 * empty the desks and the drag container and then fill every desk, while the desk event refills a
 * single one. Both paths end in SpawnServeItem, which picks the template from the desk number and
 * the selected episode.
 */
#include "stage/serve_desk.h"

#include <string>

#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/item_index_rules.h"
#include "core/item_manager.h"
#include "core/object_pool.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "stage/kitchen_drag.h"
#include "stage/serve_item.h"

void ServeDesk::Awake() {
  if (const ItemManager* catalog = ItemManager::Instance) {
    if (catalog->_dragContainer) _dragContainer = catalog->_dragContainer;
  }
  _recycleBuffer.reserve(8);
}

void ServeDesk::OnEnable() {
  EventManager::onGameStartEvent.Add<&ServeDesk::OnGameStart>(this);
  EventManager::onServeItemDeskEvent.Add<&ServeDesk::OnServeItemDesk>(this);
}

void ServeDesk::OnDisable() {
  EventManager::onGameStartEvent.Remove<&ServeDesk::OnGameStart>(this);
  EventManager::onServeItemDeskEvent.Remove<&ServeDesk::OnServeItemDesk>(this);
}

void ServeDesk::Start() { ClearDesks(); }

void ServeDesk::OnGameStart() {
  // A dish or token still in the player's hand goes home before the desks are cleared.
  KitchenDrag::EndDragUnderWay();
  ClearDesks();
}

void ServeDesk::OnServeItemDesk(int id) { SpawnServeItem(id); }

void ServeDesk::RecycleChildren(engine::Transform* parent) {
  if (!parent) return;
  _recycleBuffer.clear();
  for (int i = 0; i < parent->childCount(); ++i) {
    // Children are collected before any is recycled, since recycling may take a child off this
    // parent and shift the indexes the loop relies on.
    _recycleBuffer.push_back(&parent->GetChild(i)->gameObject());
  }
  for (engine::GameObject* child : _recycleBuffer) {
    if (!child->destroyPending()) ObjectPool::Recycle(child);
  }
  _recycleBuffer.clear();
}

void ServeDesk::ClearDesks() {
  // All old dishes go first, and only then are new ones spawned, so a fresh dish is not swept away
  // with the old.
  for (const auto& desk : _serveDesks) RecycleChildren(desk.Get());
  RecycleChildren(_dragContainer.Get());
  for (int p = 0; p < static_cast<int>(_serveDesks.size()); ++p) SpawnServeItem(p);
}

void ServeDesk::SpawnServeItem(int id) {
  if (id < 0 || id >= static_cast<int>(_serveDesks.size())) {
    engine::Log::Warning("ServeDesk: no desk " + std::to_string(id));
    return;
  }
  engine::Transform* desk = _serveDesks[static_cast<std::size_t>(id)].Get();
  const ItemManager* catalog = ItemManager::Instance;
  const int index = ItemIndexRules::DishTemplate(id, GameController::EpisodeSelectId);
  const engine::Template<ServeItem>* dishTemplate =
      catalog && ItemIndexRules::InRange(catalog->_serveItems, index)
          ? catalog->_serveItems[static_cast<std::size_t>(index)]
          : nullptr;
  // The desk stays empty in this case; a later event or game start tries again.
  if (!desk || !dishTemplate) {
    engine::Log::Warning("ServeDesk: no dish template or anchor for desk " + std::to_string(id));
    return;
  }
  ObjectPool::CreatePool(*dishTemplate);
  ServeItem* dish = ObjectPool::Spawn(*dishTemplate, desk->position());
  if (!dish) return;
  // A pooled copy still shows its last use, so it is reset and given its desk number before it is
  // placed.
  dish->SetUp(id);
  engine::Transform& t = dish->transform();
  t.SetParent(desk, true);
  // ServeItem::OnEndDrag returns an untaken dish to this parent, so it must be set before the
  // player can drag it.
  dish->originalParent = desk;
  t.SetLocalScale(engine::Vector3::one());
  t.SetLocalPosition(engine::Vector3::zero());
}

ServeItem* ServeDesk::DishOn(int id) const {
  if (id < 0 || id >= static_cast<int>(_serveDesks.size())) return nullptr;
  engine::Transform* desk = _serveDesks[static_cast<std::size_t>(id)].Get();
  if (!desk) return nullptr;
  for (int i = 0; i < desk->childCount(); ++i) {
    engine::GameObject& child = desk->GetChild(i)->gameObject();
    // A dish waiting for removal can still be a child here beside its replacement; skipping it
    // lets the search reach the new one.
    if (child.destroyPending()) continue;
    if (auto* dish = child.GetComponent<ServeItem>()) return dish;
  }
  return nullptr;
}
