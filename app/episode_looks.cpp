/*
 * Tints the card's own image grey while the episode item's unlock bar is active, and white when it
 * is inactive or absent.
 */
#include "app/episode_looks.h"

#include "engine/image.h"
#include "screens/episode_item.h"

namespace app {

void EpisodeCardLook::LateUpdate() {
  const EpisodeItem* item = _item.Get();
  auto* face = GetComponent<engine::Image>();
  if (item == nullptr || face == nullptr) return;
  const bool locked = item->_unlockBar && item->_unlockBar->activeSelf();
  face->color = locked ? engine::Color{0.62f, 0.6f, 0.58f, 1.0f} : engine::Color::white();
}

}  // namespace app
