#pragma once

#include "core/item_enums.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "stage/helper_state.h"

// The idle hint's gliding picture: shows what to carry and glides from where it is to
// where it must go, then leaves the screen. It never catches pointer hits.
class HelperGuide : public engine::Component {
 public:
  engine::Tween currentTween;
  engine::Ref<engine::Image> dragContentImage;  // the item carried
  engine::Ref<engine::GameObject> baseFUllSet;  // a full dish
  float duration = 1.0f;                        // seconds of the glide

  static constexpr float kHideDelaySeconds = 0.25f;

  void SetUp(FOOD_TYPE foodtype, HELPER_STATE helperState, engine::Transform* posA,
             engine::Transform* posB);
  void HideHelper();
};
