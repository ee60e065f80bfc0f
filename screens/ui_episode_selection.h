#pragma once

#include <vector>

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/single_instance.h"

class EpisodeItem;
class GameDataManager;

// The episode list: a card per story episode and the event episode's card. It opens an
// episode's stage selection, offers a locked episode for diamonds, and opens the next
// episode by itself once the savings goal before it is full. It sits on an always-active
// object, so it hears the change that shows its panel. Choosing an episode puts its path
// at the stage after the last one its records unlocked.
class UIEpisodeSelection : public engine::Component {
 public:
  static inline engine::SingleInstance<UIEpisodeSelection> Instance;
  static constexpr float kUnlockPrice = 100.0f;  // diamonds

  std::vector<engine::Ref<EpisodeItem>> _episodeItems;  // index = episode

  // Opens the episode's stage selection, or the unlock offer for a locked episode.
  void SelectEpisode(int id);
  void SelectEventEpisode();
  // Buys a locked episode for diamonds, or opens the diamond packs without enough.
  void UnlockEpisode(int id);
  // Brings every card up to date with the saved progress (the cloud merge calls it).
  void UpdateListEpisode();
  // The episode the unlock offer is about: the last locked one chosen.
  int offeredEpisode() const { return _offered; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChangeGameScene(GAME_SCENE scene);
  bool IsOpen(int id, const GameDataManager& data) const;
  static void StartAtTheNextStage(GameDataManager& data);
  int _offered = 1;
};
