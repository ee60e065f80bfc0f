#pragma once

#include "engine/component.h"
#include "engine/single_instance.h"

// The episode list. So far only the choice of an episode, which the title's Play makes
// for the first one: until the cards exist, an episode's lock is its saved unlock flag.
class UIEpisodeSelection : public engine::Component {
 public:
  static inline engine::SingleInstance<UIEpisodeSelection> Instance;

  // Opens the episode's stage selection, or the unlock offer for a locked episode.
  void SelectEpisode(int id);

 protected:
  void Awake() override;
};
