// The episode lines, read once a frame from the selected episode and the stores: an
// episode chosen, an episode opened (by its savings or for diamonds).
#include <array>
#include <cstddef>

#include "app/event_printer.h"
#include "app/report.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/game_object.h"

namespace app {

namespace {

class EpisodeEventLines : public EventLines {
 protected:
  void Update() override {
    const GameDataManager* data = GameDataManager::Instance;
    if (data == nullptr) return;
    const int episode = GameController::EpisodeSelectId;
    const int bought = GameDataManager::cloudSaveData_episodeUnlocked;
    if (_seen && episode != _episode) {
      if (EventPrinter* out = printer()) {
        out->Begin("episode_select");
        out->Append(",\"episode\":%d,\"from\":%d", episode, _episode);
        out->Finish();
      }
      Report::Count("episodes chosen");
    }
    for (std::size_t e = 0; e < _unlocked.size(); ++e) {
      const bool open = e < data->_episodesUnlock.size() && data->_episodesUnlock[e] >= 1;
      if (_seen && open && !_unlocked[e]) {
        const bool paid = bought > _bought;
        if (EventPrinter* out = printer()) {
          out->Begin("episode_unlock");
          out->Append(",\"episode\":%d,\"by\":\"%s\"", static_cast<int>(e),
                      paid ? "diamonds" : "savings");
          out->Finish();
        }
        Report::Count(paid ? "episodes bought" : "episodes opened by savings");
      }
      _unlocked[e] = open;
    }
    _episode = episode;
    _bought = bought;
    _seen = true;
  }

 private:
  bool _seen = false;
  int _episode = 0;
  int _bought = 0;
  std::array<bool, 2> _unlocked{};
};

}  // namespace

void AddEpisodeEventLines(engine::GameObject& printer) {
  printer.AddComponent<EpisodeEventLines>();
}

}  // namespace app
