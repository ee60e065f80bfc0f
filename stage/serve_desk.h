#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/transform.h"

class ServeItem;

// The two serving desks: desk 0 always holds a take-away pack, desk 1 a bowl, one dish
// each. A served or thrown-away dish is replaced at once; every stage start clears both.
class ServeDesk : public engine::Component {
 public:
  static constexpr int kDeskCount = 2;

  std::vector<engine::Ref<engine::Transform>> _serveDesks;  // 0 take-away, 1 bowl
  // Where dragged items are held: the catalog's drag container (taken from the catalog
  // when it has one), so clearing the desks also clears what was left mid-drag.
  engine::Ref<engine::Transform> _dragContainer;

  void SpawnServeItem(int id);

  // The dish standing on desk `id` (one about to be removed does not count); null if none.
  ServeItem* DishOn(int id) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void OnGameStart();
  void OnServeItemDesk(int id);
  void ClearDesks();
  void RecycleChildren(engine::Transform* parent);

  std::vector<engine::GameObject*> _recycleBuffer;  // reused by ClearDesks
};
