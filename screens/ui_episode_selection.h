#pragma once

#include "engine/component.h"
#include "engine/single_instance.h"

class GameDataManager;

// The episode list. So far only the choice of an episode, which the title's Play makes
// for the first one, and the list's refresh: until the cards exist, an episode's lock is
// its saved unlock flag and a refresh has no card to update. Choosing an episode puts its
// path at the stage after the last one its records unlocked.
class UIEpisodeSelection : public engine::Component {
 public:
  static inline engine::SingleInstance<UIEpisodeSelection> Instance;

  // Opens the episode's stage selection, or the unlock offer for a locked episode.
  void SelectEpisode(int id);
  // Brings every card up to date with the saved progress (the cloud merge calls it).
  void UpdateListEpisode();

 protected:
  void Awake() override;

 private:
  static void StartAtTheNextStage(GameDataManager& data);
};
