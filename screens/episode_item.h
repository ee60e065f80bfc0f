#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// One card of the episode list: the episode's savings share while it is open, the offer
// to open it while it is locked.
class EpisodeItem : public engine::Component {
 public:
  int _id = 0;
  int _isUnlocked = 0;
  engine::Ref<engine::GameObject> _unlockBar;
  engine::Ref<engine::GameObject> _progressBar;
  engine::Ref<engine::Image> _progress;
  engine::Ref<engine::Button> _buttonEpisode;
  engine::Ref<engine::Text> _tProgress;

  // Reads the saved progress again: the share, the lock, and the unlock that a full goal of
  // the episode before gives (stored).
  void UpdateProgress();
};
