/*
 * Each time the object is enabled, it starts its removal timer and puts the picture for the
 * current upgrade level on its cursor image. When the timer ends, the object goes back to its
 * pool.
 */
#include "stage/topping_animation_class.h"

#include "core/game_controller.h"
#include "core/item_index_rules.h"
#include "core/item_manager.h"
#include "core/object_pool.h"
#include "core/scene_wiring.h"
#include "stage/upgrade_picture.h"

void ToppingAnimationClass::Awake() { _anim = GetComponent<engine::Animator>(); }

void ToppingAnimationClass::OnEnable() {
  // Scheduled before the checks below, so the object is still recycled when the cursor, catalog or
  // levels are missing and no picture is set.
  Invoke("RemoveOnComplete", kLifetimeSeconds, [this] { RemoveOnComplete(); });
  engine::Image* cursor = _cursorImage.Get();
  const ItemManager* catalog = ItemManager::Instance;
  const std::vector<int>* levels = UpgradePicture::IngredientLevels();
  if (!SceneWiring::Wired(cursor, "ToppingAnimationClass", "_cursorImage") || !catalog || !levels) {
    return;
  }
  const int e = GameController::EpisodeSelectId;
  const int level = UpgradePicture::LevelAt(*levels, ItemIndexRules::UpgradedToppingTokenLevel(e));
  UpgradePicture::Apply(*cursor, catalog->_serveItemsUpgrades,
                        ItemIndexRules::UpgradedToppingTokenSet(e), level);
  cursor->SetNativeSize();
}

void ToppingAnimationClass::RemoveOnComplete() { ObjectPool::Recycle(this); }
