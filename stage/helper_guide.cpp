/*
 * Dresses the hint picture for the state it is given and glides it between two points. SetUp hides
 * both pictures, shows the one that fits, then starts a tween whose completion schedules
 * HideHelper, which parks the object far away.
 */
#include "stage/helper_guide.h"

#include <string>

#include "core/item_index_rules.h"
#include "core/item_manager.h"
#include "engine/ease.h"
#include "engine/log.h"

namespace {

// The hint shows the first episode's pictures in every episode.
const std::string& HintPicture(int index) {
  static const std::string kNone;
  const ItemManager* catalog = ItemManager::Instance;
  return catalog ? ItemManager::PictureAt(catalog->_foodSprites, index) : kNone;
}

}  // namespace

void HelperGuide::SetUp(FOOD_TYPE foodtype, HELPER_STATE helperState, engine::Transform* posA,
                        engine::Transform* posB) {
  engine::Image* content = dragContentImage.Get();
  if (content) content->gameObject().SetActive(false);
  if (engine::GameObject* full = baseFUllSet.Get()) full->SetActive(false);
  const int value = static_cast<int>(foodtype);
  engine::Log::Info([&] { return "Set food sprites " + std::to_string(value); });
  // Stays -1 for SERVE, which uses the full dish instead, and for states without a picture, so the
  // item image remains hidden.
  int picture = -1;
  switch (helperState) {
    case HELPER_STATE::BASE:
      picture = ItemIndexRules::HintBaseFoodPicture();
      break;
    case HELPER_STATE::TOPPING:
      picture = ItemIndexRules::HintToppingPicture(value);  // value is the topping slot
      break;
    case HELPER_STATE::SERVE:
      if (engine::GameObject* full = baseFUllSet.Get()) full->SetActive(true);
      break;
    case HELPER_STATE::SERVE_SNACK:
      picture = ItemIndexRules::HintDrinkPicture(value);  // value is the drink's food type
      break;
    default:
      break;
  }
  if (content && picture >= 0) {
    content->sprite = HintPicture(picture);
    content->gameObject().SetActive(true);
    content->SetNativeSize();
  }
  // Without both points the pictures have already changed, but a glide or pending hide from an
  // earlier call carries on.
  if (!posA || !posB) return;
  // Leftovers of the last call go first: an old delayed hide would otherwise pull the picture away
  // in mid-glide. At the default duration the new hide comes 1.25 seconds after the start.
  currentTween.Kill();
  CancelInvoke("HideHelper");
  transform().SetPosition(posA->position());
  currentTween = engine::DOMove(transform(), posB->position(), duration)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([this] {
                       Invoke("HideHelper", kHideDelaySeconds, [this] { HideHelper(); });
                     });
}

void HelperGuide::HideHelper() {
  currentTween.Kill();
  transform().SetPosition(engine::Vector3{999.0f, 999.0f, 999.0f});
}
