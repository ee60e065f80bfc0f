/*
 * Takes a dragged dish out of play when it is dropped here and asks for a replacement on its desk.
 * If the stage's penalty is the bin, it also spawns the penalty icon at the anchor.
 */
#include "stage/recycle_bin_slot.h"

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/object_pool.h"
#include "engine/game_object.h"
#include "stage/particle_icon.h"
#include "stage/serve_item.h"
#include "stage/stage_manager.h"

void RecycleBinSlot::OnDrop(const engine::PointerEventData&) {
  engine::GameObject* dishObject = ServeItem::itemBeingDragged.Get();
  ServeItem* dish = dishObject ? dishObject->GetComponent<ServeItem>() : nullptr;
  if (!dish) return;  // tokens dropped here go back to their source
  AudioManager::Play("sfxInGameRecycleBin");
  // The desk number is read while the dish still holds it; ServeDesk answers this event by
  // spawning a new dish there.
  EventManager::ServeItemDeskMethod(dish->_deskPosition);
  const StageManager* stage = StageManager::Instance;
  engine::Transform* anchor = ParticleIconRecycleBinSpawnPos.Get();
  if (stage && stage->CurRandomGamePenalty == GAME_PENALTY::RECYCLE_BIN && ParticleIconRecycleBin &&
      anchor) {
    ObjectPool::CreatePool(*ParticleIconRecycleBin);
    if (ParticleIcon* icon = ObjectPool::Spawn(*ParticleIconRecycleBin, anchor->position())) {
      engine::Transform& t = icon->transform();
      // Keeping the world position can change the local values, so both are reset after parenting.
      t.SetParent(anchor, true);
      t.SetLocalPosition(engine::Vector3::zero());
      t.SetLocalScale(engine::Vector3::one());
    }
  }
  // Back to its pool once its drag end has run and cleared the reference.
  dish->Recycle();
}
