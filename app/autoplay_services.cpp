// The autoplay player's answers to the services' panels.
#include "app/autoplay_player.h"
#include "engine/button.h"
#include "engine/game_object.h"

namespace app {

bool AutoplayPlayer::PlanServices(Gesture& out) {
  const engine::GameObject* panel = _houseAdPanel.Get();
  const bool shown = panel != nullptr && panel->activeInHierarchy();
  if (!shown) {
    _houseAdSeen = false;
    return false;
  }
  if (!_houseAdSeen) {
    // A person reads the panel before closing it.
    _houseAdSeen = true;
    _servicesWait = true;
    return false;
  }
  engine::Button* close = _houseAdClose.Get();
  if (close == nullptr || !close->gameObject().activeInHierarchy()) return false;
  Tap(&close->gameObject(), out);
  return true;
}

}  // namespace app
