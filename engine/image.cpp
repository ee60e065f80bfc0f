/*
 * Sizes an image's rect from its sprite's known size; without one, the rect stays unchanged and a
 * warning is logged.
 */
#include "engine/image.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/sprite_sizes.h"

namespace engine {

void Image::SetNativeSize() {
  if (auto size = SpriteSizes::Find(sprite)) {
    gameObject().SetRectSize(*size);
  } else {
    Log::Warning("Image::SetNativeSize: no size known for sprite \"" + sprite + "\"");
  }
}

}  // namespace engine
