// The episode lines, read once a frame from the selected episode and the stores: an
// episode chosen, an episode opened (by its savings or for diamonds), an event stage
// opened, the event reward claimed.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "app/event_printer.h"
#include "app/report.h"
#include "core/event_stage_writes.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/game_object.h"
#include "screens/ui_stage_event.h"

namespace app {

namespace {

static_assert(UIStageEvent::kStageCount <= 64, "the event stages' flags are kept in one word");

class EpisodeEventLines : public EventLines {
 protected:
  void Update() override {
    const GameDataManager* data = GameDataManager::Instance;
    if (data == nullptr) return;
    const int bought = GameDataManager::cloudSaveData_episodeUnlocked;
    // Most frames nothing here moved: what the lines compare is compared first, at once.
    if (_seen && GameController::EpisodeSelectId == _episode && data == _recordsOf &&
        EventStageWrites::count() == _recordWrites && Open(*data, 0) == _unlocked[0] &&
        Open(*data, 1) == _unlocked[1] && Claimed() == _claimed) {
      _bought = bought;
      return;
    }
    Changed(*data, bought);
  }

 private:
  static bool Open(const GameDataManager& data, std::size_t e) {
    return e < data._episodesUnlock.size() && data._episodesUnlock[e] >= 1;
  }
  // What the list shows (it reads the stored flag at each refresh and after the claim).
  static bool Claimed() {
    const UIStageEvent* list = UIStageEvent::Instance;
    return list != nullptr && list->claimed();
  }

  [[gnu::noinline]] void Changed(const GameDataManager& dataRef, int bought) {
    const GameDataManager* data = &dataRef;
    const int episode = GameController::EpisodeSelectId;
    if (_seen && episode != _episode) {
      if (EventPrinter* out = printer()) {
        out->Begin("episode_select");
        out->Append(",\"episode\":%d,\"from\":%d", episode, _episode);
        out->Finish();
      }
      Report::Count("episodes chosen");
    }
    for (std::size_t e = 0; e < _unlocked.size(); ++e) {
      const bool open = Open(*data, e);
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
    EventStages(*data);
    _episode = episode;
    _bought = bought;
    _seen = true;
  }

  // An event stage opened; the event reward claimed (its diamonds). Read every frame and most
  // frames change nothing: the flags are read again only after the records were written, and
  // then gathered into one word and compared at once.
  void EventStages(const GameDataManager& data) {
    if (!_seen || &data != _recordsOf || EventStageWrites::count() != _recordWrites) {
      _recordsOf = &data;
      _recordWrites = EventStageWrites::count();
      EventStageRecords(data);
    }
    const bool claimed = Claimed();
    if (_seen && claimed && !_claimed) {
      if (EventPrinter* out = printer()) {
        out->Begin("event_reward");
        out->Append(",\"diamonds\":%d", UIStageEvent::kReward);
        AppendNumber(*out, "total", GameDataManager::GetTotalDiamondCollected());
        out->Finish();
      }
      Report::Count("event rewards");
    }
    _claimed = claimed;
  }

  void EventStageRecords(const GameDataManager& data) {
    const std::size_t n =
        std::min<std::size_t>(UIStageEvent::kStageCount, data._stageEventSaveDataList.size());
    const StageSaveData* records = data._stageEventSaveDataList.data();
    // Eight at a time, each at a fixed place in its byte of the word.
    std::uint64_t open = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t eight = 0;
      for (std::size_t k = 0; k < 8; ++k) {
        eight |= static_cast<std::uint64_t>(records[i + k]._isUnlocked) << k;
      }
      open |= eight << i;
    }
    for (; i < n; ++i) open |= static_cast<std::uint64_t>(records[i]._isUnlocked) << i;
    const std::uint64_t within = n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    const std::uint64_t opened = open & ~_eventOpen & within;
    if (_seen && opened != 0) {
      for (std::size_t e = 1; e < n; ++e) {
        if ((opened >> e & 1) == 0) continue;
        if (EventPrinter* out = printer()) {
          out->Begin("event_stage_unlock");
          out->Append(",\"stage\":%d", static_cast<int>(e) + 1);
          out->Finish();
        }
        Report::Count("event stages opened");
      }
    }
    _eventOpen = (_eventOpen & ~within) | open;
  }
  static void AppendNumber(EventPrinter& out, const char* key, double value) {
    out.AppendNumber(key, value, 0);
  }

  bool _seen = false;
  int _episode = 0;
  int _bought = 0;
  std::array<bool, 2> _unlocked{};
  std::uint64_t _eventOpen = 0;                 // bit i: event stage i was open when last read
  const GameDataManager* _recordsOf = nullptr;  // the records last read, and their writes then
  std::uint64_t _recordWrites = 0;
  bool _claimed = false;
};

}  // namespace

void AddEpisodeEventLines(engine::GameObject& printer) {
  printer.AddComponent<EpisodeEventLines>();
}

}  // namespace app
