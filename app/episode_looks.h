#pragma once

#include "engine/component.h"
#include "engine/ref.h"

class EpisodeItem;

namespace app {

// A locked episode card is drawn grey; scene content reading the card's state.
class EpisodeCardLook : public engine::Component {
 public:
  engine::Ref<EpisodeItem> _item;

 protected:
  void LateUpdate() override;
};

}  // namespace app
