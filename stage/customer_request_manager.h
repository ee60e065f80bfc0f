#pragma once

#include <array>

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/single_instance.h"
#include "engine/template.h"

class ItemRequest;

// Keeps the pools of order-bubble entries, one template per entry kind and episode.
class CustomerRequestManager : public engine::Component {
 public:
  static constexpr int kTemplatesPerEpisode = 5;
  static constexpr int kEpisodes = 3;

  static inline engine::SingleInstance<CustomerRequestManager> Instance;

  // Indexed by entry kind + 5 x episode; unused places stay empty.
  std::array<const engine::Template<ItemRequest>*, kTemplatesPerEpisode * kEpisodes>
      _itemRequestPrefab{};

  // An entry from the pool of its kind in the selected episode; null (and an error
  // line) when the scene has no template there.
  ItemRequest* SpawnItemRequest(ITEM_REQUEST_TYPE request);

 protected:
  void Awake() override;
};
